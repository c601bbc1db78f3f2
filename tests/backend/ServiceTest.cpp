// The back-end service over real HTTP on loopback, on each pair of engines it runs on: SQLite with
// the in-memory ranks, and PostgreSQL with Redis ranks. A pair whose server programs are not
// installed is skipped with the reason; one that is installed must pass.
#include "BackendFixture.h"

#include "backend/service/Admin.h"
#include "backend/store/OpenStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <thread>

using nlohmann::json;
using testing_support::Answer;
using testing_support::BackendEngines;
using testing_support::BackendFixture;
using testing_support::Player;

namespace {

// Runs an admin command inside the test process, on the fixture's store and folders. The error
// text is dropped, so callers judge a refusal by the exit code; `out` is overwritten, not appended
// to.
int Admin(BackendFixture& fixture, const std::vector<std::string>& command, std::string* out = nullptr) {
    std::ostringstream output, errors;
    const int code =
        backend::RunAdmin({fixture.StoreUrl(), (fixture.folder / "content").string(), fixture.folder.root().string()},
                          command, output, errors);
    if (out) *out = output.str();
    return code;
}

class BackendService : public ::testing::TestWithParam<BackendEngines> {
protected:
    void SetUp() override {
        // The skip happens before the test body runs, so no fixture is built for a pair whose
        // servers are missing.
        if (auto why = testing_support::MissingEngines(GetParam()))
            GTEST_SKIP() << testing_support::EnginesName(GetParam()) << " not tested: " << *why;
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, BackendService,
                         ::testing::Values(BackendEngines::SqliteMemory, BackendEngines::PostgresRedis),
                         [](const auto& info) { return std::string(testing_support::EnginesName(info.param)); });

} // namespace

TEST_P(BackendService, LoginCreatesOnceAndTakesTheCountryFromTheLanguage) {
    BackendFixture fixture(GetParam());
    // The first language listed carries the region CN, which becomes the country in the profile
    // below.
    const Answer first = fixture.Send("POST", "/v1/login", {{"customId", "device-1"}, {"create", true}}, "",
                                      {{"Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8"}});
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_TRUE(first.body["newlyCreated"].get<bool>());
    const std::string ticket = first.body["sessionTicket"];
    EXPECT_EQ(ticket.size(), 64u); // 256 bits in hex
    EXPECT_EQ(ticket.find_first_not_of("0123456789abcdef"), std::string::npos);

    // The same device logging in again finds its account even with `create` true, but gets a fresh
    // ticket.
    const Answer again = fixture.Send("POST", "/v1/login", {{"customId", "device-1"}, {"create", true}});
    EXPECT_FALSE(again.body["newlyCreated"].get<bool>());
    EXPECT_EQ(again.body["playerId"], first.body["playerId"]);
    EXPECT_NE(again.body["sessionTicket"], first.body["sessionTicket"]);

    // With `create` false an unknown device is refused, so no account comes into being by
    // accident.
    const Answer unknown = fixture.Send("POST", "/v1/login", {{"customId", "device-2"}, {"create", false}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.ErrorCode(), "AccountNotFound");

    const std::string id = first.body["playerId"];
    const Answer profile = fixture.Send("GET", "/v1/players/" + id + "/profile", nullptr, ticket);
    ASSERT_EQ(profile.status, 200) << profile.text;
    EXPECT_EQ(profile.body["playerId"], id);
    EXPECT_TRUE(profile.body["displayName"].is_null());
    EXPECT_EQ(profile.body["locations"], json::parse(R"([{"countryCode":"CN"}])"));
    // An exact time, Unix second 1700000000, can be expected only because the service runs on a
    // clock the test controls.
    EXPECT_EQ(profile.body["created"], "2023-11-14T22:13:20Z");

    // No region in the language: no location.
    const Player plain = fixture.Login("device-3", {{"Accept-Language", "ja"}});
    EXPECT_EQ(fixture.Send("GET", "/v1/players/" + plain.id + "/profile", nullptr, plain.ticket).body["locations"],
              json::array());
}

TEST_P(BackendService, MalformedLoginsAreRefusedWithTheirReason) {
    BackendFixture fixture(GetParam());
    // In order: not JSON, JSON that is not an object, no customId, an empty customId, and a
    // `create` that is not a boolean.
    for (const std::string body : {"not json", "[1]", R"({"create":true})", R"({"customId":"","create":true})",
                                   R"({"customId":"a","create":"yes"})"}) {
        const Answer answer = fixture.Send("POST", "/v1/login", body);
        EXPECT_EQ(answer.status, 400) << body;
        // Reading the message as a string throws if it is missing or of another type, so this
        // checks the shape of the error as well.
        EXPECT_FALSE(answer.body["error"]["message"].get<std::string>().empty()) << body;
    }
}

TEST_P(BackendService, TicketsAreCheckedExpireAfterADayAndAreRenewedByUse) {
    BackendFixture fixture(GetParam());
    const Player player = fixture.Login("device-1");
    const std::string profile = "/v1/players/" + player.id + "/profile";
    // Three ways to fail: no ticket, one that is too short, and one with the right length and
    // alphabet that was never issued, which only a lookup can refuse.
    EXPECT_EQ(fixture.Send("GET", profile).status, 401);
    EXPECT_EQ(fixture.Send("GET", profile, nullptr, "0123").status, 401);
    EXPECT_EQ(fixture.Send("GET", profile, nullptr, std::string(64, 'a')).ErrorCode(), "InvalidTicket");

    // Used every 20 hours, the ticket lives on; left alone for a day, it dies.
    for (int i = 0; i < 3; ++i) {
        // The third use comes 60 hours after the login, far beyond one day, so it passes only if
        // each use moves the expiry forward.
        fixture.now += 20 * 3600;
        EXPECT_EQ(fixture.Send("GET", profile, nullptr, player.ticket).status, 200) << i;
    }
    // The day counts from the last use: 86401 seconds later is one second more than 24 hours.
    fixture.now += 24 * 3600 + 1;
    EXPECT_EQ(fixture.Send("GET", profile, nullptr, player.ticket).status, 401);
}

TEST_P(BackendService, TheStoreKeepsOnlyAHashOfTheTicketAndNoLogLineHoldsIt) {
    BackendFixture fixture(GetParam());
    const Player player = fixture.Login("device-1");
    fixture.PostStatistic(player, BackendFixture::kKills, 3);
    fixture.Send("GET", "/v1/players/" + player.id + "/profile", nullptr, player.ticket);
    // A refused ticket must stay out of the log too. This one starts with the real ticket, so the
    // search for its first 16 characters would find it.
    fixture.Send("GET", "/v1/players/" + player.id + "/profile", nullptr, player.ticket + "x");
    fixture.service.reset(); // closes the store, so every write is in the file

    const std::string contents = fixture.StoreContents();
    ASSERT_NE(contents.find(player.id), std::string::npos); // the dump does hold the rows
    EXPECT_EQ(contents.find(player.ticket), std::string::npos);
    const auto lines = fixture.LogLines();
    // Without any lines the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_EQ(line.find(player.ticket.substr(0, 16)), std::string::npos) << line;
    // The log still has to tell who made a request, by player id in place of the ticket.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("player=" + player.id) != std::string::npos;
    }));
}

TEST_P(BackendService, DisplayNamesAreCheckedAndKeptAsSent) {
    BackendFixture fixture(GetParam());
    const Player player = fixture.Login("device-1");
    const std::string path = "/v1/players/" + player.id + "/display-name";
    struct Case {
        std::string name;
        int status;
    };
    // The limit of 25 counts characters, not bytes: 25 Chinese characters take 75 bytes and pass,
    // while 26 ASCII letters fail. Control characters are refused wherever they stand in the name.
    const std::vector<Case> cases{
        {"ab   ", 200}, // blanks kept
        {"Player12345", 200},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五", 200}, // 25 characters, 75 bytes
        {std::string(25, 'x'), 200},
        {std::string(26, 'x'), 422},
        {"", 422},
        {"tab\there", 422},
        {"bell\x07", 422},
        {"c1\xc2\x85", 422}, // U+0085, a C1 control
    };
    for (const auto& c : cases) {
        const Answer answer = fixture.Send("PUT", path, {{"displayName", c.name}}, player.ticket);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.text;
        if (c.status == 200) {
            // The name is compared twice, in the answer to the write and in a later read of the
            // profile, so trimming or altering it at either point would show.
            EXPECT_EQ(answer.body["displayName"], c.name);
            EXPECT_EQ(fixture.Send("GET", "/v1/players/" + player.id + "/profile", nullptr, player.ticket)
                          .body["displayName"],
                      c.name);
        }
    }
    // Not valid UTF-8 cannot even be read as JSON.
    EXPECT_EQ(fixture.Send("PUT", path, std::string("{\"displayName\":\"a\xff\"}"), player.ticket).status, 400);
}

TEST_P(BackendService, AnotherPlayersWritesAreRefused) {
    BackendFixture fixture(GetParam());
    const Player me = fixture.Login("device-1");
    const Player other = fixture.Login("device-2");
    const std::string theirs = "/v1/players/" + other.id;
    // The extra braces around the statistic matter: the inner pairs form an object, and the level
    // around it makes an array of one. The bodies are well formed, so only ownership can be the
    // reason for refusal.
    const std::vector<std::pair<std::string, json>> writes{
        {"/display-name", {{"displayName", "Thief"}}},
        {"/statistics", {{"statistics", {{{"name", BackendFixture::kKills}, {"value", 5}}}}}},
        {"/data", {{"key", "CSPlayerData"}, {"value", "{}"}, {"permission", "public"}}},
    };
    for (const auto& [path, body] : writes) {
        const Answer answer = fixture.Send("PUT", theirs + path, body, me.ticket);
        // The ticket itself is valid, so the answer is 403 and not the 401 of a bad ticket.
        EXPECT_EQ(answer.status, 403) << path;
        EXPECT_EQ(answer.ErrorCode(), "NotYourPlayer") << path;
    }
    // Nothing of it was kept.
    EXPECT_TRUE(fixture.Send("GET", theirs + "/profile", nullptr, other.ticket).body["displayName"].is_null());
    // The owner reads the entries here, so a stored one would be visible whatever its permission.
    EXPECT_EQ(fixture.Send("GET", theirs + "/data", nullptr, other.ticket).body["data"], json::object());
    EXPECT_EQ(
        fixture.Send("GET", std::string("/v1/leaderboards/") + BackendFixture::kKills, nullptr, me.ticket).body["rows"],
        json::array());
}

TEST_P(BackendService, StatisticsNeverGoDownAndRefuseValuesOutOfRange) {
    // The step bound is set for this one statistic; a single post may raise its total by at most
    // 1000.
    BackendFixture fixture(GetParam(), json{{"statistics", {{BackendFixture::kKills, {{"maxStep", 1000}}}}}});
    const Player player = fixture.Login("device-1");
    const auto kills = BackendFixture::kKills;
    ASSERT_EQ(fixture.PostStatistic(player, kills, 40).status, 200);
    struct Case {
        json value;
        int status;
        std::string code;
    };
    // The order matters, since the cases share one player whose total is 40. The refused posts
    // must leave it there: 1041 is 1001 above 40 and fails, and 1040 at the end is exactly 1000
    // above and passes. 2147483648 is one more than a signed 32-bit integer holds. Numbers out of
    // range give 422, values that are not integers give 400.
    const std::vector<Case> cases{
        {39, 409, "StatisticLower"},
        {40, 200, ""}, // the same total again changes nothing
        {-1, 422, "StatisticOutOfRange"},
        {2147483648LL, 422, "StatisticOutOfRange"},
        {1041, 422, "StatisticStepTooLarge"}, // a rise of 1001 above the bound
        {1.5, 400, "InvalidRequest"},
        {"50", 400, "InvalidRequest"},
        {1040, 200, ""}, // a rise of exactly the bound
    };
    for (const auto& c : cases) {
        const Answer answer = fixture.PostStatistic(player, kills, c.value);
        EXPECT_EQ(answer.status, c.status) << c.value << ": " << answer.text;
        // The rows that succeed expect an empty error code.
        EXPECT_EQ(answer.ErrorCode(), c.code) << c.value;
    }
    // Read back through the leaderboard, the total is the last accepted one, so none of the
    // refused values got through.
    const Answer own =
        fixture.Send("GET", std::string("/v1/leaderboards/") + kills + "/around/" + player.id, nullptr, player.ticket);
    ASSERT_EQ(own.body["rows"].size(), 1u);
    EXPECT_EQ(own.body["rows"][0]["value"], 1040);

    // A statistic the service doesn't know is refused as not found and not created by the post.
    const Answer unknown = fixture.PostStatistic(player, "Coins", 5);
    EXPECT_EQ(unknown.status, 404);
    // The refused step is in the log with the player's id.
    const auto lines = fixture.LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("statistic step refused player=" + player.id) != std::string::npos;
    }));
}

TEST_P(BackendService, LeaderboardsRankHigherFirstThenEarlierUpdateWithProfiles) {
    BackendFixture fixture(GetParam());
    const auto kills = BackendFixture::kKills;
    std::vector<Player> players;
    for (int i = 0; i < 5; ++i) players.push_back(fixture.Login("device-" + std::to_string(i)));
    fixture.Send("PUT", "/v1/players/" + players[3].id + "/display-name", {{"displayName", "Third"}},
                 players[3].ticket);
    // Values 10, 30, 20, 30, 20 posted in that order: the 30s and 20s tie, the earlier first.
    const int values[] = {10, 30, 20, 30, 20};
    // The posts go out one after another, so the order of the players is also the order of their
    // updates, which decides the ties.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(fixture.PostStatistic(players[i], kills, values[i]).status, 200);
    // Maps a position to an index in `players`: 30 of player 1, 30 of player 3, 20 of player 2, 20
    // of player 4, then 10 of player 0.
    const std::vector<int> order{1, 3, 2, 4, 0};

    const Answer board =
        fixture.Send("GET", std::string("/v1/leaderboards/") + kills + "?start=0&max=100", nullptr, players[0].ticket);
    ASSERT_EQ(board.status, 200) << board.text;
    ASSERT_EQ(board.body["rows"].size(), 5u);
    for (int position = 0; position < 5; ++position) {
        const auto& row = board.body["rows"][position];
        EXPECT_EQ(row["position"], position);
        EXPECT_EQ(row["playerId"], players[order[position]].id);
        EXPECT_EQ(row["value"], values[order[position]]);
        EXPECT_EQ(row["profile"]["playerId"], players[order[position]].id);
    }
    // Position 1 belongs to players[3], the one who was given a name above.
    EXPECT_EQ(board.body["rows"][1]["profile"]["displayName"], "Third");

    // Ten rows are asked for from position 3, but only 3 and 4 exist; the page comes back short
    // and is no error.
    const Answer page =
        fixture.Send("GET", std::string("/v1/leaderboards/") + kills + "?start=3&max=10", nullptr, players[0].ticket);
    ASSERT_EQ(page.body["rows"].size(), 2u);
    EXPECT_EQ(page.body["rows"][0]["position"], 3);

    // Around: centred, moved to stay full at the ends.
    struct Case {
        int position, max;
        std::vector<int> positions;
    };
    // A window of 3 around position 0 would cover -1 to 1 and moves to 0 to 2; around position 4
    // it would cover 3 to 5 and moves to 2 to 4. With a maximum of 1 only the player's own row is
    // left.
    for (const Case& c : std::vector<Case>{{2, 3, {1, 2, 3}}, {0, 3, {0, 1, 2}}, {4, 3, {2, 3, 4}}, {2, 1, {2}}}) {
        const std::string path = std::string("/v1/leaderboards/") + kills + "/around/" + players[order[c.position]].id +
                                 "?max=" + std::to_string(c.max);
        // The ticket belongs to players[0] throughout, so the surroundings of other players can be
        // read as well.
        const Answer around = fixture.Send("GET", path, nullptr, players[0].ticket);
        std::vector<int> positions;
        for (const auto& row : around.body["rows"]) positions.push_back(row["position"]);
        EXPECT_EQ(positions, c.positions) << "player at " << c.position;
    }

    // 100 was accepted above; 101 is refused outright, not cut down to the limit.
    EXPECT_EQ(
        fixture.Send("GET", std::string("/v1/leaderboards/") + kills + "?max=101", nullptr, players[0].ticket).status,
        400);
    EXPECT_EQ(
        fixture.Send("GET", std::string("/v1/leaderboards/") + kills + "?start=x", nullptr, players[0].ticket).status,
        400);
    // A player without a value on a statistic gets an empty list, not an invented rank.
    const Answer empty =
        fixture.Send("GET", std::string("/v1/leaderboards/") + BackendFixture::kHeadShots + "/around/" + players[0].id,
                     nullptr, players[0].ticket);
    EXPECT_EQ(empty.body["rows"], json::array());
}

TEST_P(BackendService, UserDataIsVersionedAndPrivateEntriesStayWithTheirOwner) {
    BackendFixture fixture(GetParam());
    const Player me = fixture.Login("device-1");
    const Player other = fixture.Login("device-2");
    const std::string mine = "/v1/players/" + me.id + "/data";
    Answer put = fixture.Send(
        "PUT", mine, {{"key", "CSPlayerData"}, {"value", R"({"coin":9})"}, {"permission", "public"}}, me.ticket);
    ASSERT_EQ(put.status, 200) << put.text;
    EXPECT_EQ(put.body["dataVersion"], 1);
    put = fixture.Send("PUT", mine, {{"key", "notes"}, {"value", "secret"}, {"permission", "private"}}, me.ticket);
    // The version counts a player's writes across keys: the first write to a second key gives 2,
    // not 1.
    EXPECT_EQ(put.body["dataVersion"], 2);

    const Answer own = fixture.Send("GET", mine, nullptr, me.ticket);
    // The value is a string that happens to hold JSON; it comes back as the same text, not as a
    // parsed object.
    EXPECT_EQ(own.body["data"]["CSPlayerData"], json({{"value", R"({"coin":9})"}, {"permission", "public"}}));
    EXPECT_EQ(own.body["data"]["notes"]["value"], "secret");
    EXPECT_EQ(own.body["dataVersion"], 2);
    // Another player gets the public entry, and the private one is left out without an error.
    const Answer seen = fixture.Send("GET", mine, nullptr, other.ticket);
    EXPECT_TRUE(seen.body["data"].contains("CSPlayerData"));
    EXPECT_FALSE(seen.body["data"].contains("notes"));

    struct Case {
        json body;
        int status;
    };
    // Keys that contain a slash, are "..", or run to 65 characters are malformed and give 400, as
    // do a value that is not a string and an unknown permission. A well-formed value one byte over
    // 64 KiB gives 422.
    const std::vector<Case> refused{
        {{{"key", "../x"}, {"value", "v"}}, 400},
        {{{"key", ".."}, {"value", "v"}}, 400},
        {{{"key", std::string(65, 'k')}, {"value", "v"}}, 400},
        {{{"key", "a/b"}, {"value", "v"}}, 400},
        {{{"key", "k"}, {"value", 5}}, 400},
        {{{"key", "k"}, {"value", "v"}, {"permission", "friends"}}, 400},
        {{{"key", "k"}, {"value", std::string(64 * 1024 + 1, 'v')}}, 422},
    };
    // The failure message is cut to 80 characters because one of the bodies is over 64 KiB long.
    for (const auto& c : refused)
        EXPECT_EQ(fixture.Send("PUT", mine, c.body, me.ticket).status, c.status) << c.body.dump().substr(0, 80);
    // Exactly 64 KiB still passes. The permission is left out here, so it is optional.
    EXPECT_EQ(fixture.Send("PUT", mine, {{"key", "k"}, {"value", std::string(64 * 1024, 'v')}}, me.ticket).status, 200);

    // 300 KiB breaks the limit on the whole body, which answers before the value's own limit could
    // give 422.
    const Answer huge = fixture.Send("PUT", mine, {{"key", "k"}, {"value", std::string(300 * 1024, 'v')}}, me.ticket);
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(huge.ErrorCode(), "BodyTooLarge");
    // Three writes were accepted, so the version is 3; refused writes must not advance it.
    EXPECT_EQ(fixture.Send("GET", mine, nullptr, me.ticket).body["dataVersion"], 3);
}

TEST_P(BackendService, TitleDataGivesOnlyTheKeysThatExist) {
    BackendFixture fixture(GetParam());
    fixture.folder.Write("promo.json", R"({"list":[1,2]})");
    // The value is set through a separate admin run and read from the service without a restart.
    ASSERT_EQ(
        Admin(fixture, {"title-data", "set", "CommonPromotionMessages", (fixture.folder / "promo.json").string()}), 0);
    const Player player = fixture.Login("device-1");
    const Answer answer = fixture.Send("GET", "/v1/title-data?keys=CommonPromotionMessages,HighlyPromotionMessages",
                                       nullptr, player.ticket);
    ASSERT_EQ(answer.status, 200) << answer.text;
    // The key that doesn't exist is left out of the answer, neither null nor an error. The other
    // holds the file's text as a string.
    EXPECT_EQ(answer.body["data"], json({{"CommonPromotionMessages", R"({"list":[1,2]})"}}));
    // A malformed key is an error, unlike an absent one, and so is a request that names no keys.
    EXPECT_EQ(fixture.Send("GET", "/v1/title-data?keys=a/b", nullptr, player.ticket).status, 400);
    EXPECT_EQ(fixture.Send("GET", "/v1/title-data", nullptr, player.ticket).status, 400);
}

TEST_P(BackendService, ContentAddressesAreSignedAndExpire) {
    BackendFixture fixture(GetParam());
    // The length is given because the bytes are binary: 8 for the signature, 6 for "-bytes" and
    // the literal's closing zero make 15. The download thus has to carry a zero byte unharmed.
    const std::string picture("\x89PNG\r\n\x1a\n-bytes", 15);
    fixture.folder.Write("banner.png", picture);
    ASSERT_EQ(Admin(fixture, {"content", "put", "Banner_1.png", (fixture.folder / "banner.png").string()}), 0);
    // This source already lies in the content folder that Admin passes, under the name of its key,
    // and the put must still succeed.
    fixture.folder.Write("content/Other.png", "other");
    ASSERT_EQ(Admin(fixture, {"content", "put", "Other.png", (fixture.folder / "content/Other.png").string()}), 0);
    const Player player = fixture.Login("device-1");

    const Answer url = fixture.Send("GET", "/v1/content/Banner_1.png/url", nullptr, player.ticket);
    ASSERT_EQ(url.status, 200) << url.text;
    const std::string address = url.body["url"];
    const std::string prefix = "http://127.0.0.1:" + std::to_string(fixture.port);
    // The address is absolute and must point at this server; the prefix is then cut off because
    // Send takes a path.
    ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
    const std::string path = address.substr(prefix.size());

    const Answer file = fixture.Send("GET", path); // no ticket: the address is the credential
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.text, picture);
    EXPECT_EQ(httplib::detail::get_header_value(file.headers, "Content-Type", 0, ""), std::string("image/png"));

    // The key is swapped for one that exists, so the refusal must come from the signature and not
    // from a missing file. 12 is the length of "Banner_1.png".
    std::string otherKey = path;
    otherKey.replace(otherKey.find("Banner_1.png"), 12, "Other.png");
    std::string otherSignature = path;
    // The last character becomes a different hex digit, so the signature stays well formed and is
    // merely wrong.
    otherSignature.back() = otherSignature.back() == '0' ? '1' : '0';
    std::string laterExpiry = path;
    // A 9 goes in front of the expiry's digits, as 100 would become 9100, asking for a later time
    // under the old signature.
    laterExpiry.insert(laterExpiry.find("expires=") + 8, "9");
    // The last of the four is the bare path, with neither expiry nor signature.
    for (const auto& altered : {otherKey, otherSignature, laterExpiry, path.substr(0, path.find('?'))}) {
        const Answer answer = fixture.Send("GET", altered);
        EXPECT_EQ(answer.status, 403) << altered;
        EXPECT_EQ(answer.ErrorCode(), "AddressInvalid") << altered;
    }
    // Ten minutes on, the untouched address still has its genuine signature, so it is reported as
    // expired and not as invalid.
    fixture.now += 10 * 60;
    EXPECT_EQ(fixture.Send("GET", path).ErrorCode(), "AddressExpired");

    EXPECT_EQ(fixture.Send("GET", "/v1/content/Absent.png/url", nullptr, player.ticket).status, 404);
    // Keys that would leave the folder never reach a file (no such path, or a refused key).
    for (const std::string path : {"/v1/content/..%2Fstore.sqlite/url", "/v1/content/../url", "/v1/content/%2E%2E/url",
                                   "/v1/content-files/..%2Fstore.sqlite?expires=1&signature=0"}) {
        // Which of the three comes back depends on how the path is decoded and routed; a success
        // or a server error would fail the test.
        const int status = fixture.Send("GET", path, nullptr, player.ticket).status;
        EXPECT_TRUE(status == 400 || status == 404 || status == 403) << path << ": " << status;
    }
    // The file to copy exists, so the key is what the admin command refuses.
    EXPECT_NE(Admin(fixture, {"content", "put", "..", (fixture.folder / "banner.png").string()}), 0);
}

TEST_P(BackendService, AFloodIsAnsweredWithTooManyRequestsAndRetryAfter) {
    // Half a request per second with a burst of 5: of 8 logins in quick succession the first 5
    // pass and 3 are refused. The next is allowed after 1 / 0.5 = 2 seconds, the value expected in
    // Retry-After.
    BackendFixture fixture(GetParam(), json{{"addressRate", {{"rate", 0.5}, {"burst", 5}}}});
    int refused = 0;
    std::string retryAfter;
    for (int i = 0; i < 8; ++i) {
        const Answer answer = fixture.Send("POST", "/v1/login", {{"customId", "device-1"}, {"create", true}});
        if (answer.status == 429) {
            ++refused;
            retryAfter = httplib::detail::get_header_value(answer.headers, "Retry-After", 0, "");
            EXPECT_EQ(answer.ErrorCode(), "TooManyRequests");
        }
    }
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(retryAfter, "2");
}

TEST_P(BackendService, OnePlayersFloodIsLimitedOnItsOwn) {
    BackendFixture fixture(GetParam(), json{{"playerRate", {{"rate", 1}, {"burst", 3}}}});
    const Player greedy = fixture.Login("device-1");
    const Player calm = fixture.Login("device-2");
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i)
        statuses.push_back(fixture.Send("GET", "/v1/players/" + greedy.id + "/profile", nullptr, greedy.ticket).status);
    // The burst of 3 is used up by the profile reads alone, so the login before them is not
    // counted against the player.
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
    // Both players come from the same address, so this passes only if the limit is kept per
    // player.
    EXPECT_EQ(fixture.Send("GET", "/v1/players/" + calm.id + "/profile", nullptr, calm.ticket).status, 200);
}

TEST_P(BackendService, RanksEqualASortOfTheTableAfterManyRandomUpdates) {
    BackendFixture fixture(GetParam());
    // The fixed seed repeats the same updates in every run. The standard fixes this engine's
    // output, and taking remainders avoids distributions, whose results differ between libraries.
    std::mt19937 random(13);
    std::vector<Player> players;
    for (int i = 0; i < 200; ++i) players.push_back(fixture.Login("device-" + std::to_string(i)));
    // The test's own copy of each total. It only grows, so the service has no reason to refuse a
    // post as lower.
    std::vector<int> totals(players.size(), 0);
    const auto kills = BackendFixture::kKills;
    httplib::Client client("127.0.0.1", fixture.port); // one kept-alive connection for the bulk
    client.set_keep_alive(true);
    // Small requests go out at once and don't wait to be merged with later data, which would add
    // up over 10000 updates.
    client.set_tcp_nodelay(true);
    for (int update = 0; update < 10000; ++update) {
        const std::size_t who = random() % players.size();
        // A step of 0 to 3; a 0 posts the same total again, which must be accepted.
        totals[who] += static_cast<int>(random() % 4); // ties are common: many equal totals, many repeats
        const json body{{"statistics", {{{"name", kills}, {"value", totals[who]}}}}};
        const auto result =
            client.Put(("/v1/players/" + players[who].id + "/statistics").c_str(),
                       {{"Authorization", "Bearer " + players[who].ticket}}, body.dump(), "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
    }

    // The table sorted by the rule: higher value first, then earlier update.
    auto rows = backend::OpenStore(fixture.StoreUrl())->StatisticValues(kills);
    // `seq` orders the updates, so the smaller one came earlier and wins a tie.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.value != b.value ? a.value > b.value : a.seq < b.seq; });
    std::vector<std::pair<std::string, std::int64_t>> expected, served;
    for (const auto& row : rows) expected.emplace_back(row.playerId, row.value);
    // 100 is the largest page allowed, so the board is read in steps of that size and the pages
    // are joined in order.
    for (std::size_t start = 0; start < rows.size(); start += 100) {
        const Answer page = fixture.Send(
            "GET", std::string("/v1/leaderboards/") + kills + "?start=" + std::to_string(start) + "&max=100", nullptr,
            players[0].ticket);
        for (const auto& row : page.body["rows"]) served.emplace_back(row["playerId"], row["value"]);
    }
    EXPECT_EQ(served, expected);
    // Checks a sample, every 17th position, against the single-player lookup. Without a `max` the
    // answer holds just the player's own row.
    for (std::size_t position = 0; position < rows.size(); position += 17) {
        const Answer own =
            fixture.Send("GET", std::string("/v1/leaderboards/") + kills + "/around/" + rows[position].playerId,
                         nullptr, players[0].ticket);
        ASSERT_EQ(own.body["rows"].size(), 1u);
        EXPECT_EQ(own.body["rows"][0]["position"], position);
    }

    // A restart rebuilds the same order from the store.
    fixture.Restart((fixture.folder / "settings.json").string());
    // The ticket from before the restart is used again. One page of 100 is compared, from position
    // 0, so row i matches expected[i].
    const Answer top =
        fixture.Send("GET", std::string("/v1/leaderboards/") + kills + "?max=100", nullptr, players[0].ticket);
    ASSERT_EQ(top.status, 200) << top.text;
    for (std::size_t i = 0; i < top.body["rows"].size(); ++i)
        EXPECT_EQ(top.body["rows"][i]["playerId"], expected[i].first);
}

TEST_P(BackendService, AdminCommandsWorkOnTheStoreAndRefuseWithExitTwo) {
    BackendFixture fixture(GetParam());
    const Player a = fixture.Login("device-a");
    const Player b = fixture.Login("device-b");
    fixture.Send("PUT", "/v1/players/" + a.id + "/display-name", {{"displayName", "Alpha"}}, a.ticket);
    fixture.PostStatistic(a, BackendFixture::kKills, 5);
    fixture.PostStatistic(b, BackendFixture::kKills, 9);

    std::string out;
    ASSERT_EQ(Admin(fixture, {"statistics", "list", BackendFixture::kKills}, &out), 0);
    // The first row ends in a tab because that player has no display name; the field stays, empty.
    EXPECT_EQ(out, "0\t" + b.id + "\t9\t\n1\t" + a.id + "\t5\tAlpha\n");
    // The optional last word limits the number of rows, here to the leader.
    ASSERT_EQ(Admin(fixture, {"statistics", "list", BackendFixture::kKills, "1"}, &out), 0);
    EXPECT_EQ(out, "0\t" + b.id + "\t9\t\n");
    ASSERT_EQ(Admin(fixture, {"player", "show", a.id}, &out), 0);
    const json shown = json::parse(out);
    EXPECT_EQ(shown["displayName"], "Alpha");
    EXPECT_EQ(shown["statistics"][BackendFixture::kKills], 5);

    fixture.folder.Write("value.txt", "hello");
    ASSERT_EQ(Admin(fixture, {"title-data", "set", "Greeting", (fixture.folder / "value.txt").string()}), 0);
    ASSERT_EQ(Admin(fixture, {"title-data", "get", "Greeting"}, &out), 0);
    // The text comes back exactly as it was in the file, with no newline added.
    EXPECT_EQ(out, "hello");

    ASSERT_EQ(Admin(fixture, {"statistics", "reset", BackendFixture::kKills}, &out), 0);
    // The count is the number of players who had a value, here two.
    EXPECT_EQ(out, std::string("reset ") + BackendFixture::kKills + ": 2 values removed\n");
    ASSERT_EQ(Admin(fixture, {"statistics", "list", BackendFixture::kKills}, &out), 0);
    EXPECT_EQ(out, "");
    // A restarted service ranks no one on the reset statistic.
    fixture.Restart((fixture.folder / "settings.json").string());
    // Admin is given no address for the ranks, so the reset works on the store; the restart comes
    // first so that the service ranks from the emptied table.
    EXPECT_EQ(
        fixture.Send("GET", std::string("/v1/leaderboards/") + BackendFixture::kKills, nullptr, a.ticket).body["rows"],
        json::array());

    // Absent things, a missing file, a limit that is not a number, a missing argument, an unknown
    // command and no command at all end alike, with code 2.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"title-data", "get", "Absent"},
                                               {"title-data", "set", "K", (fixture.folder / "missing.txt").string()},
                                               {"player", "show", "NOBODY"},
                                               {"statistics", "list", "Kills", "zero"},
                                               {"statistics", "list"},
                                               {"frobnicate", "now"},
                                               {}}) {
        std::ostringstream output, errors;
        EXPECT_EQ(backend::RunAdmin({fixture.StoreUrl(), "", ""}, bad, output, errors), 2);
        const std::string line = errors.str();
        // One newline means exactly one line of reason, which a script can show as it stands.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

// Players arrive together: a burst of new connections, more than the workers, is queued by the
// kernel and answered, not dropped.
TEST_P(BackendService, ABurstOfNewConnectionsIsAnsweredWhole) {
    BackendFixture fixture(GetParam());
    constexpr int kClients = 64;
    // Each thread writes to its own element and the vector is never resized meanwhile, so no lock
    // is needed.
    std::vector<int> statuses(kClients);
    // The first round creates the 64 accounts; the later ones log the same devices in again, still
    // all at once.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::jthread> clients;
        // `i` is captured by value because the loop changes it while the threads run; the rest is
        // captured by reference and outlives them.
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&, i] {
                statuses[i] =
                    fixture.Send("POST", "/v1/login", {{"customId", "device-" + std::to_string(i)}, {"create", true}})
                        .status;
            });
        // Destroying a jthread joins it, so after this line every status has been written and can
        // be counted.
        clients.clear();
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), kClients) << "round " << round;
    }
}
