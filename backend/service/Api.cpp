/*
 * Answers the HTTP API for players: login, profiles, statistics, leaderboards, user data, title
 * data and content files. A request first spends a token of its address, then goes through Serve
 * to its handler, which validates, calls the store and answers in JSON or with file bytes. A
 * handler refuses by throwing ApiError, and Serve turns that into the error answer and logs the
 * request. The store holds the lasting data, while the rank indexes are filled from it in the
 * constructor and then updated after each stored post. Handlers that need a ticket call
 * Authenticate before they look at anything else.
 */
#include "backend/service/Api.h"

#include "backend/crypto/Crypto.h"
#include "backend/service/Validation.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

namespace backend {

namespace {

using nlohmann::json;

// The largest signed 32-bit number. It bounds both the values a player may post and the "start" of
// a leaderboard query.
constexpr std::int64_t kMaxStatistic = 2147483647;
// Both the upper limit of "max" and its default for a plain leaderboard; the query around a player
// defaults to 1 row instead.
constexpr std::int64_t kMaxRows = 100;

// A refusal: its status, code and message become the error answer.
struct ApiError {
    // This type does not derive from std::exception, so Serve can tell a deliberate refusal from
    // an unexpected failure by the catch clause alone.
    int status;
    std::string code;
    std::string message;
    int retryAfter = 0; // seconds, for 429
};

// Being noreturn, it lets callers use a value right after the check that refuses its absence, and
// lets a switch case end without a break. It leaves retryAfter at 0, so Authenticate throws its
// 429 directly.
[[noreturn]] void Refuse(int status, std::string code, std::string message) {
    throw ApiError{status, std::move(code), std::move(message)};
}

void AnswerJson(httplib::Response& response, const json& body, int status = 200) {
    response.status = status;
    // A message may quote bytes of a malformed request: they are replaced, never sent on.
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// Gives every refusal one form, such as {"error":{"code":"InvalidKey","message":"..."}}, whether
// it comes from a handler, the address limit or the library.
void AnswerError(httplib::Response& response, int status, const std::string& code, const std::string& message) {
    AnswerJson(response, {{"error", {{"code", code}, {"message", message}}}}, status);
}

json ParseBody(const httplib::Request& request) {
    json body;
    try {
        body = json::parse(request.body);
    } catch (const json::exception& e) {
        Refuse(400, "InvalidJson", std::string("the body is not valid JSON: ") + e.what());
    }
    // Lists, numbers and null are valid JSON but are refused here, so callers can look up members
    // with find() and contains() at once. An empty body already fails in the parser.
    if (!body.is_object()) Refuse(400, "InvalidJson", "the body must be a JSON object");
    return body;
}

// A member of the body that must be a text.
std::string TextMember(const json& body, const char* name) {
    const auto member = body.find(name);
    // A missing member, null and a wrong type get the same answer. An empty text passes, so
    // callers that need content must check for it themselves.
    if (member == body.end() || !member->is_string())
        Refuse(400, "InvalidRequest", std::string("\"") + name + "\" must be a text");
    return member->get<std::string>();
}

// The index counts the capture groups of the route's pattern from 1, because group 0 is the whole
// path. The route lets through anything without a slash; the stricter key rule is applied here.
std::string PathKey(const httplib::Request& request, std::size_t index, const char* what) {
    std::string key = request.matches[static_cast<int>(index)];
    if (!IsValidKey(key)) Refuse(400, "InvalidKey", std::string(what) + " must match [A-Za-z0-9_.-]{1,64}");
    return key;
}

// A query parameter that must be a whole number in [low, high]; fallback when absent.
std::int64_t QueryNumber(const httplib::Request& request, const char* name, std::int64_t fallback, std::int64_t low,
                         std::int64_t high) {
    // The fallback is returned without a range check, so a caller may choose one outside [low,
    // high] to recognize an absent parameter, as GetContentFile does with -1.
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    std::int64_t number = 0;
    std::size_t used = 0;
    try {
        number = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Both tests of used are needed. "12x" stops at used 2 of 3 characters and fails the second;
    // an empty text has used 0 and size 0, so only the first catches it.
    if (used == 0 || used != text.size() || number < low || number > high)
        Refuse(400, "InvalidRequest",
               std::string("\"") + name + "\" must be a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high));
    return number;
}

// The id in the path must be the ticket's own player: nobody writes for another.
void RequireOwnId(const std::string& player, const std::string& pathId) {
    // The path id needs no key check of its own, since it must equal the id that the store gave
    // for the ticket.
    if (player != pathId) Refuse(403, "NotYourPlayer", "a player can change only their own id");
}

std::string IsoTime(std::int64_t seconds) {
    const std::time_t time = seconds;
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where gmtime would share one between the server's
    // threads. Second 0 gives "1970-01-01T00:00:00Z", 20 characters, which fits the buffer with
    // its end mark.
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Members without a value are sent as null rather than left out, so a client finds the same five
// members in each profile. Each location becomes an object with a countryCode.
json ProfileJson(const Profile& profile) {
    json locations = json::array();
    for (const auto& country : profile.locations) locations.push_back({{"countryCode", country}});
    return {{"playerId", profile.playerId},
            {"displayName", profile.displayName ? json(*profile.displayName) : json(nullptr)},
            {"created", IsoTime(profile.created)},
            {"avatarUrl", profile.avatarUrl.empty() ? json(nullptr) : json(profile.avatarUrl)},
            {"locations", locations}};
}

// The player's id is 64 random bits, upper-case hex like the ids players see in support mail.
std::string NewPlayerId() {
    // 8 random bytes become 16 hex digits.
    std::string id = Hex(RandomBytes(8));
    for (auto& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

} // namespace

// Builds one index per statistic, for the configured names and the stored ones together. A
// configured name without values gets an empty index, ready for its first post; a stored name that
// is no longer configured can still be read as a leaderboard, though UpdateStatistics refuses it.
// The rate limits read _parts.settings, so _parts must stay declared before them in the class.
Api::Api(Parts parts)
    : _parts(std::move(parts)), _playerLimits(_parts.settings.playerRate), _addressLimits(_parts.settings.addressRate) {
    std::set<std::string> names;
    for (const auto& [name, step] : _parts.settings.statistics) names.insert(name);
    for (auto& name : _parts.store.StatisticNames()) names.insert(std::move(name));
    for (const auto& name : names) {
        auto index = _parts.ranks(name);
        index->Rebuild(_parts.store.StatisticValues(name));
        _ranks.emplace(name, std::move(index));
    }
}

void Api::Register(httplib::Server& server) {
    // Wraps a member function so that each route passes through Serve. The server keeps these
    // lambdas, and they hold a bare this, so the Api must outlive the server's use of them.
    const auto route = [this](Handler handler) {
        return [this, handler](const httplib::Request& request, httplib::Response& response) {
            Serve(handler, request, response);
        };
    };
    server.Post("/v1/login", route(&Api::Login));
    server.Get(R"(/v1/players/([^/]+)/profile)", route(&Api::GetProfile));
    server.Put(R"(/v1/players/([^/]+)/display-name)", route(&Api::SetDisplayName));
    server.Put(R"(/v1/players/([^/]+)/statistics)", route(&Api::UpdateStatistics));
    server.Get(R"(/v1/leaderboards/([^/]+))", route(&Api::GetLeaderboard));
    // A pattern must match the whole path and [^/]+ stops at a slash, so the shorter leaderboard
    // route above does not take these requests.
    server.Get(R"(/v1/leaderboards/([^/]+)/around/([^/]+))", route(&Api::GetLeaderboardAround));
    server.Get(R"(/v1/players/([^/]+)/data)", route(&Api::GetUserData));
    server.Put(R"(/v1/players/([^/]+)/data)", route(&Api::PutUserData));
    server.Get("/v1/title-data", route(&Api::GetTitleData));
    server.Get(R"(/v1/content/([^/]+)/url)", route(&Api::GetContentUrl));
    server.Get(R"(/v1/content-files/([^/]+))", route(&Api::GetContentFile));

    // Every request spends a token of its address first, before any work is done for it.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // A wait of 0 lets the request go on to its route; any other value is the number of
        // seconds sent as Retry-After. This path never reaches Serve, so it writes its own log
        // line.
        const int wait = _addressLimits.Take(ClientOf(request));
        if (wait == 0) return httplib::Server::HandlerResponse::Unhandled;
        response.set_header("Retry-After", std::to_string(wait));
        AnswerError(response, 429, "TooManyRequests", "too many requests from this address; retry later");
        Log(request.method + " " + request.path + " 429 address=" + ClientOf(request));
        return httplib::Server::HandlerResponse::Handled;
    });
    // Answers the library makes itself (no such path, a body too large) get the same error form.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& request, httplib::Response& response) {
            // The library calls this handler for error answers made by the routes as well. A body
            // means the answer is complete and already logged, and it must not be replaced or
            // logged again.
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            switch (response.status) {
            case 404:
                AnswerError(response, 404, "NotFound", "no such path: " + request.path);
                break;
            case 413:
                AnswerError(response, 413, "BodyTooLarge",
                            "the body is larger than " + std::to_string(_parts.settings.maxBodyBytes) + " bytes");
                break;
            default:
                AnswerError(response, response.status, "InvalidRequest", "the request was refused");
                break;
            }
            Log(request.method + " " + request.path + " " + std::to_string(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
}

// Runs one handler and makes sure a refusal or a standard exception still ends in an answer and a
// log line. The client sees only a general message for an unexpected failure; its details go to
// the log, in a line before the usual one.
void Api::Serve(Handler handler, const httplib::Request& request, httplib::Response& response) {
    try {
        (this->*handler)(request, response);
    } catch (const ApiError& error) {
        if (error.retryAfter > 0) response.set_header("Retry-After", std::to_string(error.retryAfter));
        AnswerError(response, error.status, error.code, error.message);
    } catch (const std::exception& error) {
        AnswerError(response, 500, "InternalError", "the server failed to answer");
        Log(std::string("error on ") + request.method + " " + request.path + ": " + error.what());
    }
    // The path is logged without its query (a content address's signature) and never a header.
    std::string line = request.method + " " + request.path + " " + std::to_string(response.status);
    // The header is there only if Authenticate or Login got far enough to know the player, so a
    // request without a valid ticket is logged without an id.
    if (const auto player = response.get_header_value("X-Player-Id"); !player.empty()) line += " player=" + player;
    Log(line);
}

// The player of the request's ticket; counts the request against that player's rate limit. The
// player's id travels back in X-Player-Id for the log line.
std::string Api::Authenticate(const httplib::Request& request, httplib::Response& response) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    // This test also makes the substr below valid: the header is then at least as long as the
    // prefix. The scheme must be spelled exactly "Bearer ", with its capital and one space.
    if (!header.starts_with(prefix)) Refuse(401, "NotAuthenticated", "an Authorization: Bearer ticket is needed");
    const std::int64_t now = _parts.clock();
    // The lookup uses the ticket's hash because Login stores Sha256Hex(ticket), not the ticket.
    // Both places must hash the same text, or no session would be found.
    const auto player = _parts.store.UseSession(Sha256Hex(std::string_view(header).substr(prefix.size())), now,
                                                now + _parts.settings.ticketLifetimeSeconds);
    if (!player) Refuse(401, "InvalidTicket", "the session ticket is unknown or has expired; log in again");
    // Set before the rate limit is checked, so that a 429 is logged with its player as well.
    response.set_header("X-Player-Id", *player);
    if (const int wait = _playerLimits.Take(*player))
        throw ApiError{429, "TooManyRequests", "too many requests from this player; retry later", wait};
    return *player;
}

// ---- Login and profile ----

std::string Api::ClientOf(const httplib::Request& request) const {
    // Rate limiting, its log line and the country lookup all use this one address, so they agree
    // on who the client is when a proxy stands in front.
    return ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"), _parts.trustedProxies);
}

// The country database places the client's address; where it cannot (no database, a private
// address), the region of the request's first language does.
std::string Api::CountryOf(const httplib::Request& request) const {
    if (_parts.countries)
        if (std::string country = _parts.countries->CountryOf(ClientOf(request)); !country.empty()) return country;
    return RegionFromAcceptLanguage(request.get_header_value("Accept-Language"));
}

void Api::Login(const httplib::Request& request, httplib::Response& response) {
    const json body = ParseBody(request);
    const std::string customId = TextMember(body, "customId");
    // The limit counts bytes, not characters: 64 two-byte letters fill the 128.
    if (customId.empty() || customId.size() > 128 || !IsValidUtf8(customId))
        Refuse(400, "InvalidRequest", "\"customId\" must be 1-128 bytes of UTF-8");
    // Without "create" a login only finds existing accounts, and an unknown custom id is answered
    // with 404.
    bool create = false;
    if (const auto member = body.find("create"); member != body.end()) {
        if (!member->is_boolean()) Refuse(400, "InvalidRequest", "\"create\" must be true or false");
        create = member->get<bool>();
    }
    const std::int64_t now = _parts.clock();
    const auto login = _parts.store.Login(customId, create, NewPlayerId(), CountryOf(request), now);
    if (!login) Refuse(404, "AccountNotFound", "no account has this custom id");

    // 256 bits from the system's source; the store keeps only their hash.
    const std::string ticket = Hex(RandomBytes(32));
    _parts.store.CreateSession(Sha256Hex(ticket), login->playerId, now + _parts.settings.ticketLifetimeSeconds);
    if (now - _lastSessionSweep.exchange(now) > 3600) _parts.store.DeleteExpiredSessions(now);

    response.set_header("X-Player-Id", login->playerId);
    AnswerJson(response,
               {{"playerId", login->playerId}, {"sessionTicket", ticket}, {"newlyCreated", login->newlyCreated}});
}

void Api::GetProfile(const httplib::Request& request, httplib::Response& response) {
    // The returned id is not needed: any player with a valid ticket may read any profile.
    Authenticate(request, response);
    const auto profile = _parts.store.GetProfile(PathKey(request, 1, "the player id"));
    if (!profile) Refuse(404, "PlayerNotFound", "no player has this id");
    AnswerJson(response, ProfileJson(*profile));
}

void Api::SetDisplayName(const httplib::Request& request, httplib::Response& response) {
    const std::string player = Authenticate(request, response);
    RequireOwnId(player, request.matches[1]);
    const std::string name = TextMember(ParseBody(request), "displayName");
    // A value is returned only when the name is not acceptable, and its text goes to the client as
    // the message.
    if (const auto problem = DisplayNameProblem(name)) Refuse(422, "InvalidDisplayName", *problem);
    if (!_parts.store.SetDisplayName(player, name)) Refuse(404, "PlayerNotFound", "no player has this id");
    AnswerJson(response, {{"displayName", name}});
}

// ---- Statistics and leaderboards ----

void Api::UpdateStatistics(const httplib::Request& request, httplib::Response& response) {
    const std::string player = Authenticate(request, response);
    RequireOwnId(player, request.matches[1]);
    const json body = ParseBody(request);
    const auto list = body.find("statistics");
    if (list == body.end() || !list->is_array() || list->empty() || list->size() > 25)
        Refuse(400, "InvalidRequest", "\"statistics\" must be a list of 1 to 25 {\"name\",\"value\"}");
    std::vector<StatisticPost> posts;
    std::int64_t maxStep = -1;
    bool bounded = false;
    std::set<std::string> seen;
    for (const auto& item : *list) {
        if (!item.is_object()) Refuse(400, "InvalidRequest", "each statistic must be an object {\"name\",\"value\"}");
        const std::string name = TextMember(item, "name");
        const auto limit = _parts.settings.statistics.find(name);
        if (limit == _parts.settings.statistics.end())
            Refuse(404, "StatisticNotFound", "no statistic \"" + name + "\"");
        // A name may appear once per post, so there is no question of which of two values counts.
        if (!seen.insert(name).second) Refuse(400, "InvalidRequest", "statistic \"" + name + "\" is posted twice");
        const auto value = item.find("value");
        // Only integers pass: 5.0 is a floating-point number to the JSON library and gets 400,
        // while 2147483648 is an integer out of range and gets 422.
        if (value == item.end() || !value->is_number_integer())
            Refuse(400, "InvalidRequest", "the value of \"" + name + "\" must be a whole number");
        // The parser keeps non-negative integers as unsigned and negative ones as signed. Each is
        // compared in its own type, so nothing is converted before its range is known.
        if (value->is_number_unsigned()
                ? value->get<std::uint64_t>() > kMaxStatistic
                : (value->get<std::int64_t>() < 0 || value->get<std::int64_t>() > kMaxStatistic))
            Refuse(422, "StatisticOutOfRange", "the value of \"" + name + "\" must be from 0 to 2147483647");
        posts.push_back({name, value->get<std::int64_t>()});
        // One post may carry statistics with different bounds: the store checks against the smallest.
        if (limit->second >= 0 && (!bounded || limit->second < maxStep)) maxStep = limit->second, bounded = true;
    }
    const StatisticUpdate update = _parts.store.UpdateStatistics(player, posts, maxStep);
    switch (update.outcome) {
    case StatisticUpdate::Outcome::Lower:
        Refuse(409, "StatisticLower",
               "\"" + update.refusedName + "\" is " + std::to_string(update.storedValue) + "; a total never goes down");
    case StatisticUpdate::Outcome::StepTooLarge:
        // The stored value goes to the log only; the client's message leaves it out.
        Log("statistic step refused player=" + player + " name=" + update.refusedName +
            " stored=" + std::to_string(update.storedValue));
        Refuse(422, "StatisticStepTooLarge",
               "\"" + update.refusedName + "\" rose by more than this server accepts in one post");
    case StatisticUpdate::Outcome::Stored:
        break;
    }
    // Only rows the store reports as changed reach the indexes. Posts handled at the same time may
    // arrive here in another order than the store took them, so each row's seq is passed along
    // with its value.
    for (const auto& row : update.changed)
        if (auto* index = Ranks(row.name)) index->Update(row.playerId, row.value, row.seq);
    AnswerJson(response, json::object());
}

// Gives null for a statistic without an index. Leaderboards then answer with an empty list, not an
// error. The pointer stays owned by _ranks, so callers must not delete it.
RankIndex* Api::Ranks(const std::string& statistic) const {
    const auto index = _ranks.find(statistic);
    return index == _ranks.end() ? nullptr : index->second.get();
}

void Api::AnswerRows(const std::vector<RankRow>& rows, httplib::Response& response) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.playerId);
    std::map<std::string, Profile> profiles;
    // One store call fetches the profiles of all rows. They are matched by id and not by position,
    // so the answer keeps the order of the rows. The pair copies the key before it moves the
    // profile, which keeps playerId readable.
    for (auto& profile : _parts.store.GetProfiles(ids)) profiles.emplace(profile.playerId, std::move(profile));
    json list = json::array();
    for (const auto& row : rows) {
        json item{{"position", row.position}, {"playerId", row.playerId}, {"value", row.value}};
        // A row whose player has no profile is still listed, only without the "profile" member.
        if (const auto profile = profiles.find(row.playerId); profile != profiles.end())
            item["profile"] = ProfileJson(profile->second);
        list.push_back(std::move(item));
    }
    AnswerJson(response, {{"rows", list}});
}

void Api::GetLeaderboard(const httplib::Request& request, httplib::Response& response) {
    Authenticate(request, response);
    const std::string name = PathKey(request, 1, "the statistic name");
    // The start counts from 0, so start=0 and max=100, the defaults, ask for the first hundred
    // rows.
    const std::int64_t start = QueryNumber(request, "start", 0, 0, kMaxStatistic);
    const std::int64_t max = QueryNumber(request, "max", kMaxRows, 1, kMaxRows);
    auto* index = Ranks(name);
    AnswerRows(index ? index->Range(start, max) : std::vector<RankRow>{}, response);
}

void Api::GetLeaderboardAround(const httplib::Request& request, httplib::Response& response) {
    Authenticate(request, response);
    const std::string name = PathKey(request, 1, "the statistic name");
    const std::string player = PathKey(request, 2, "the player id");
    const std::int64_t max = QueryNumber(request, "max", 1, 1, kMaxRows);
    auto* index = Ranks(name);
    AnswerRows(index ? index->Around(player, max) : std::vector<RankRow>{}, response);
}

// ---- User data and title data ----

void Api::GetUserData(const httplib::Request& request, httplib::Response& response) {
    const std::string player = Authenticate(request, response);
    const std::string owner = PathKey(request, 1, "the player id");
    const UserData data = _parts.store.GetUserData(owner);
    // Begins as an empty object because a default json value would be sent as null when there is
    // nothing to show.
    json entries = json::object();
    for (const auto& [key, entry] : data.entries) {
        const bool isPublic = entry.permission == Permission::Public;
        // Other players get only the public entries. The private ones are left out silently, while
        // dataVersion is sent to everyone.
        if (owner != player && !isPublic) continue;
        entries[key] = {{"value", entry.value}, {"permission", isPublic ? "public" : "private"}};
    }
    AnswerJson(response, {{"data", entries}, {"dataVersion", data.dataVersion}});
}

void Api::PutUserData(const httplib::Request& request, httplib::Response& response) {
    const std::string player = Authenticate(request, response);
    RequireOwnId(player, request.matches[1]);
    const json body = ParseBody(request);
    const std::string key = TextMember(body, "key");
    if (!IsValidKey(key)) Refuse(400, "InvalidKey", "\"key\" must match [A-Za-z0-9_.-]{1,64}");
    // The entry starts as private, so a put without "permission" sends Private to the store, even
    // for a key that was public before.
    UserDataEntry entry{TextMember(body, "value"), Permission::Private};
    if (static_cast<std::int64_t>(entry.value.size()) > _parts.settings.maxValueBytes)
        Refuse(422, "ValueTooLarge",
               "\"value\" is larger than " + std::to_string(_parts.settings.maxValueBytes) + " bytes");
    if (body.contains("permission")) {
        const std::string permission = TextMember(body, "permission");
        if (permission != "public" && permission != "private")
            Refuse(400, "InvalidRequest", "\"permission\" must be \"public\" or \"private\"");
        entry.permission = permission == "public" ? Permission::Public : Permission::Private;
    }
    const UserData held = _parts.store.GetUserData(player);
    // Only a new key counts against the limit. With a limit of 10 and 10 keys held, an eleventh is
    // refused, but each of the ten can still be rewritten.
    if (!held.entries.contains(key) &&
        static_cast<std::int64_t>(held.entries.size()) >= _parts.settings.maxUserDataKeys)
        Refuse(422, "TooManyKeys",
               "a player keeps at most " + std::to_string(_parts.settings.maxUserDataKeys) + " keys");
    AnswerJson(response, {{"dataVersion", _parts.store.PutUserData(player, key, entry)}});
}

void Api::GetTitleData(const httplib::Request& request, httplib::Response& response) {
    Authenticate(request, response);
    if (!request.has_param("keys")) Refuse(400, "InvalidRequest", "\"keys\" must list the keys, A,B,...");
    std::vector<std::string> keys;
    std::stringstream list(request.get_param_value("keys"));
    // An empty part between commas is refused as a key: "A,,B" yields "A", "" and "B". A comma at
    // the end adds no part, so "A," is just "A", and an empty "keys" yields none and fails the
    // count below.
    for (std::string key; std::getline(list, key, ',');) {
        if (!IsValidKey(key)) Refuse(400, "InvalidKey", "each key must match [A-Za-z0-9_.-]{1,64}");
        keys.push_back(key);
    }
    if (keys.empty() || keys.size() > 64) Refuse(400, "InvalidRequest", "\"keys\" must list 1 to 64 keys");
    json data = json::object();
    // A key without a value is simply missing from the answer, so the client has to compare it
    // with what it asked for.
    for (const auto& [key, value] : _parts.store.GetTitleData(keys)) data[key] = value;
    AnswerJson(response, {{"data", data}});
}

// ---- Content ----

std::string Api::Signature(const std::string& key, std::int64_t expires) const {
    // The newline keeps key and expiry apart: without it, key "a1" with expiry 2 and key "a" with
    // expiry 12 would sign the same text. A valid key cannot contain a newline. Changing this text
    // makes the addresses already given out fail.
    return HmacSha256Hex(_parts.signingKey, "/v1/content-files/" + key + "\n" + std::to_string(expires));
}

void Api::GetContentUrl(const httplib::Request& request, httplib::Response& response) {
    Authenticate(request, response);
    const std::string key = PathKey(request, 1, "the content key");
    if (!_parts.store.GetContent(key)) Refuse(404, "ContentNotFound", "no content file \"" + key + "\"");
    std::string base = _parts.settings.publicUrl;
    if (base.empty()) {
        // The address the client reached us by, when it is a plain host[:port].
        const std::string host = request.get_header_value("Host");
        // The Host header is the client's own text and ends up in the address, so only characters
        // of host names, IPv4 and bracketed IPv6 addresses and a port are accepted. Otherwise the
        // server's local address and port are used.
        const bool plain =
            !host.empty() && host.size() <= 255 &&
            host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") ==
                std::string::npos;
        base = "http://" + (plain ? host : request.local_addr + ":" + std::to_string(request.local_port));
    }
    const std::int64_t expires = _parts.clock() + _parts.settings.contentUrlLifetimeSeconds;
    // The key goes in unescaped, since the characters a valid key may have need no escaping in a
    // path. The signature covers this same key and expiry, so changing either in the address makes
    // it fail.
    AnswerJson(response, {{"url", base + "/v1/content-files/" + key + "?expires=" + std::to_string(expires) +
                                      "&signature=" + Signature(key, expires)}});
}

// The address itself is the credential: no ticket, but a signature over the key and the expiry.
void Api::GetContentFile(const httplib::Request& request, httplib::Response& response) {
    const std::string key = PathKey(request, 1, "the content key");
    // A missing expiry becomes -1 and is refused below with 403, while one that is not a number
    // gets 400 here.
    const std::int64_t expires = QueryNumber(request, "expires", -1, 0, INT64_MAX);
    const std::string signature = request.get_param_value("signature");
    // The comparison takes the same time wherever the texts differ, so its duration does not tell
    // how much of a guess was right. The signature comes before the expiry check, so "expired" is
    // said only of addresses this server signed.
    if (expires < 0 || !ConstantTimeEqual(signature, Signature(key, expires)))
        Refuse(403, "AddressInvalid", "the download address is not one this server gave");
    // The expiry second itself is already too late: an address with expires=1300 works at 1299 and
    // is refused at 1300.
    if (expires <= _parts.clock()) Refuse(403, "AddressExpired", "the download address has expired; ask for a new one");
    const auto entry = _parts.store.GetContent(key);
    const auto path = _parts.contentFolder / key;
    std::error_code error;
    // Both the store's entry and the file must exist. symlink_status does not follow links, so a
    // symbolic link in the content folder is answered as not found, and with the error argument a
    // missing path gives no exception.
    if (!entry || !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        Refuse(404, "ContentNotFound", "no content file \"" + key + "\"");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file) Refuse(404, "ContentNotFound", "content file \"" + key + "\" cannot be read");
    // The type comes from the store's entry, set when the file was put there, and is not worked
    // out again from the name or the bytes.
    response.set_content(bytes.str(), entry->contentType);
}

} // namespace backend
