#include "online/BackendManager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/boot/LoadingOnces.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "online/GamePlayData.h"
#include "online/TitleDataValues.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/resources/Sprite.h"
#include "platform/resources/Texture.h"
#include "platform/time/Random.h"
#include "platform/ui/Utf8.h"

namespace game {
namespace {

using nlohmann::json;
using platform::HttpError;
using platform::JsonApiClient;

constexpr std::size_t kMaxAvatarBytes = 1 << 20;

// Readers of the service's answers that take a wrong type as absent: a bad answer never throws.
const json* Member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
std::optional<std::string> StringAt(const json& object, const char* key) {
    const json* v = Member(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}
std::optional<long long> IntegerAt(const json& object, const char* key) {
    const json* v = Member(object, key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    return v->get<long long>();
}
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void Fire(const char* event) { EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(event); }

// The country code of each of a profile's locations (none for a location without one).
std::vector<std::optional<std::string>> CountryCodes(const json& profile) {
    std::vector<std::optional<std::string>> codes;
    if (const json* locations = Member(profile, "locations"); locations && locations->is_array()) {
        for (const json& location : *locations) codes.push_back(StringAt(location, "countryCode"));
    }
    return codes;
}

std::optional<BackendPlayerProfile> ReadProfile(const json& p) {
    BackendPlayerProfile profile;
    const auto id = StringAt(p, "playerId");
    if (!id) return std::nullopt;
    profile.playerId = *id;
    profile.displayName = StringAt(p, "displayName");
    profile.created = StringAt(p, "created").value_or("");
    profile.avatarUrl = StringAt(p, "avatarUrl").value_or("");
    profile.locationCountryCodes = CountryCodes(p);
    return profile;
}

HttpError BadAnswer(const std::string& what) { return {"BadAnswer", "the service's answer " + what}; }

} // namespace

std::string NormaliseDisplayName(const std::string& name) {
    if (name.empty()) return "Guest";
    const std::u32string chars = platform::utf8::Decode(name);
    if (chars.size() < 3) return name + "   ";
    if (chars.size() > 20) return platform::utf8::Encode(std::u32string_view(chars).substr(0, 20));
    return name;
}

void BackendManager::Awake() { instance = this; }

void BackendManager::Start() { LoginPlayFab_Local(); }

void BackendManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// --- session

platform::JsonApiClient& BackendManager::Api() {
    if (!_api) {
        auto& services = engine().Get<platform::Services>();
        _api = std::make_unique<JsonApiClient>(engine().Get<platform::HttpClient>(), services.serviceUrl);
        if (services.device) _api->SetLanguage(services.device->languageTag());
    }
    return *_api;
}

void BackendManager::LoginPlayFab_Local() {
    platform::Device* device = engine().Get<platform::Services>().device;
    const std::string customId = device ? device->deviceUniqueIdentifier() : "";
    if (customId.empty()) {
        platform::Log::Warning("Login: the device reports no identifier; playing offline");
        return;
    }
    const json body = {{"customId", customId}, {"create", true}};
    Api().Call(
        "POST", "/v1/login", &body, this, [this](const json& answer) { OnLoginSuccess(answer); },
        [this](const HttpError& error) { PlayFabFailedCalllBack(error); });
}

void BackendManager::OnLoginSuccess(const json& answer) {
    const auto playerId = StringAt(answer, "playerId");
    const auto ticket = StringAt(answer, "sessionTicket");
    if (!playerId || playerId->empty() || !ticket || ticket->empty()) {
        PlayFabFailedCalllBack(BadAnswer("to the login has no player id or ticket"));
        return;
    }
    const json* created = Member(answer, "newlyCreated");
    _loginResult = BackendLoginResult{*playerId, *ticket, created && created->is_boolean() && created->get<bool>()};
    Api().SetTicket(*ticket);
    // The ticket is a secret: only the player id goes to the log.
    platform::Log::Info("Login success, player id " + *playerId);
    IsLoginedPlayFab = true;
    Fire(EventStringEnum::OnPlayFabLoginSuccess);

    GetLeaderboardForUserCharacters(_globardHeadShotLeaderBoardName);
    GetLeaderboardForUserCharacters(_globardKillLeaderBoardName);
    GetPlayerProfileInfo(_loginResult->playerId, nullptr);
    GetSelfData();
    GetTitleData();
}

std::string BackendManager::GetSelfPlayFabId() const {
    return _loginResult && !_loginResult->playerId.empty() ? _loginResult->playerId : "null";
}

void BackendManager::PlayFabFailedCalllBack(const HttpError& error) {
    const std::string line = error.code + " request Error Des: " + error.message;
    // Playing offline is the player's choice, not a fault.
    if (error.code == "Offline") {
        platform::Log::Warning(line);
    } else {
        platform::Log::Error(line);
    }
}

void BackendManager::ClearPlayFabData() {
    if (_api) _api->SetTicket("");
}

std::string BackendManager::SelfPath() const { return "/v1/players/" + JsonApiClient::Escape(GetSelfPlayFabId()); }

void BackendManager::SessionCall(const std::string& method, const std::string& path, const json* body, OnJson onSuccess,
                                 std::function<void(const HttpError&)> onFailure) {
    JsonApiClient& api = Api();
    if (!api.offline() && (!IsLoginedPlayFab || !api.hasTicket())) {
        engine().Get<platform::HttpClient>().Fail({"NotLoggedIn", "no back-end session"}, this, std::move(onFailure));
        return;
    }
    api.Call(method, path, body, this, std::move(onSuccess), std::move(onFailure));
}

// --- profile

void BackendManager::GetPlayerProfileInfo(const std::string& playFabId,
                                          std::function<void(bool, const BackendPlayerProfile*)> callBack) {
    auto shared = std::make_shared<decltype(callBack)>(std::move(callBack));
    SessionCall(
        "GET", "/v1/players/" + JsonApiClient::Escape(playFabId) + "/profile", nullptr,
        [this, shared](const json& answer) {
            const auto profile = ReadProfile(answer);
            if (!profile) {
                if (*shared) (*shared)(false, nullptr);
                PlayFabFailedCalllBack(BadAnswer("holds no profile"));
                return;
            }
            if (*shared) (*shared)(true, &*profile);
            GetPlayerProfileResult(*profile);
        },
        [this, shared](const HttpError& error) {
            if (*shared) (*shared)(false, nullptr);
            PlayFabFailedCalllBack(error);
        });
}

void BackendManager::GetPlayerProfileResult(const BackendPlayerProfile& result) {
    const auto& codes = result.locationCountryCodes;
    platform::Log::Info("Profile created " + result.created + ", locations " + std::to_string(codes.size()) +
                        ", country " + (!codes.empty() && codes.front() ? *codes.front() : std::string("none")));
    if (result.playerId != GetSelfPlayFabId()) return;
    if (!codes.empty() && codes.front()) {
        ArchiveData::GetInstance().SetSelfCountryCode(*codes.front());
        FireSelfInfoChanged();
    }
    if (result.displayName && platform::utf8::Decode(*result.displayName).size() > 3 &&
        *result.displayName != result.playerId) {
        SetSelfName(*result.displayName);
        return;
    }
    // No usable name yet.
    const int number = engine().random().Range(1000, 100000);
    UpdateDisplayName("Player" + std::to_string(number), true);
    GetHeadIconIndex(true);
}

std::string BackendManager::GetSelfDisPlayName() {
    if (selfDisPlayName.empty()) selfDisPlayName = ArchiveData::GetInstance().GetSelfName();
    return selfDisPlayName;
}

void BackendManager::SetSelfName(const std::string& name) {
    selfDisPlayName = name;
    ArchiveData::GetInstance().SetSelfName(name);
    FireSelfInfoChanged();
}

void BackendManager::UpdateDisplayName(const std::string& name, bool isMust) {
    if (name == selfDisPlayName && !isMust) return;
    const std::string normalised = NormaliseDisplayName(name);
    SetSelfName(normalised);
    platform::Log::Info("DisPlayName " + normalised);
    const json body = {{"displayName", normalised}};
    SessionCall(
        "PUT", SelfPath() + "/display-name", &body,
        [this](const json& answer) {
            const auto returned = StringAt(answer, "displayName");
            if (!returned) {
                PlayFabFailedCalllBack(BadAnswer("to the name update has no name"));
                return;
            }
            platform::Log::Info("Update DisPlayName Success   " + *returned);
            SetSelfName(*returned);
        },
        [this](const HttpError& error) { PlayFabFailedCalllBack(error); });
}

int BackendManager::GetHeadIconIndex(bool isUpdateNum) {
    _headIconIndex = ArchiveData::GetInstance().GetSelfHeadSpriteIndex();
    if (_headIconIndex <= 0) {
        const int count = static_cast<int>(ResourceManager::GetInstance().GetHeadSprites().size());
        _headIconIndex = engine().random().Range(1, count + 1);
        ChangeHeadIconIndex(_headIconIndex);
    } else if (isUpdateNum) {
        ChangeHeadIconIndex(_headIconIndex);
    }
    return _headIconIndex;
}

void BackendManager::ChangeHeadIconIndex(int index) {
    ArchiveData::GetInstance().SetSelfHeadSpriteIndex(index);
    FireSelfInfoChanged();
}

void BackendManager::FireSelfInfoChanged() { Fire(EventStringEnum::OnSelfInfoChanged); }

// --- statistics

void BackendManager::UpdateCurrentGameLeaderboard(int num, bool isHeadShoot) {
    ArchiveData& store = ArchiveData::GetInstance();
    int total = 0;
    if (isHeadShoot) {
        total = store.GetHeadshotNum() + num;
        store.SetHeadshotNum(total);
    } else {
        total = store.GetKillNum() + num;
        store.SetKillNum(total);
    }
    UpdatePlayerStatistics(total, isHeadShoot ? _globardHeadShotLeaderBoardName : _globardKillLeaderBoardName);
}

void BackendManager::UpdatePlayerStatistics(int updateValue, const std::string& targetLeaderboardName) {
    if (!IsLoginedPlayFab) {
        // The total is kept locally; the next post after a login carries it.
        platform::Log::Warning("UpdatePlayerStatistics: not logged in, " + targetLeaderboardName + " kept locally");
        return;
    }
    platform::Log::Info("UpdatePlayerStatistics    " + targetLeaderboardName);
    const json body = {{"statistics", json::array({{{"name", targetLeaderboardName}, {"value", updateValue}}})}};
    SessionCall(
        "PUT", SelfPath() + "/statistics", &body, [](const json&) { platform::Log::Info("Complete"); },
        [this, targetLeaderboardName](const HttpError& error) {
            platform::Log::Info("UpdatePlayerStatistics " + targetLeaderboardName + " failed");
            PlayFabFailedCalllBack(error);
        });
}

void BackendManager::TriggerCustomEvent(const std::string& /*analystics*/) {}

// --- user data

void BackendManager::ClientGetUserData(const std::string& playFabId,
                                       std::function<void(bool, const BackendUserData*)> callBack) {
    auto shared = std::make_shared<decltype(callBack)>(std::move(callBack));
    auto fail = [this, shared](const HttpError& error) {
        platform::Log::Info("Got error getting Regular  Data: " + error.message);
        if (*shared) (*shared)(false, nullptr);
        PlayFabFailedCalllBack(error);
    };
    SessionCall(
        "GET", "/v1/players/" + JsonApiClient::Escape(playFabId) + "/data", nullptr,
        [shared, fail](const json& answer) {
            const json* data = Member(answer, "data");
            if (!data || !data->is_object()) {
                fail(BadAnswer("holds no user data"));
                return;
            }
            BackendUserData result;
            for (const auto& [key, entry] : data->items()) {
                const auto value = StringAt(entry, "value");
                if (!value) continue; // an entry of the wrong shape is left out
                result[key] = BackendUserDataRecord{*value, StringAt(entry, "permission").value_or("public")};
            }
            if (*shared) (*shared)(true, &result);
        },
        fail);
}

void BackendManager::GetSelfData() {
    ClientGetUserData(GetSelfPlayFabId(), [this](bool success, const BackendUserData* result) {
        if (!success || !result) return;
        platform::Log::Info("ClientGetUserData   success");
        isFirstDownDownData = true;
        GamePlayData::DealPlayFabSavedData(*result);
    });
}

void BackendManager::UpdateUserData_Client(const std::string& key, const std::string& value) {
    if (!IsLoginedPlayFab) return;
    // The version the sent record was made from: a change while the write is on its way raises
    // the local version again, so the next upload still finds the cloud behind.
    const int sentVersion = ArchiveData::GetInstance().GetLocalSavedVersion();
    const json body = {{"key", key}, {"value", value}, {"permission", "public"}};
    SessionCall(
        "PUT", SelfPath() + "/data", &body,
        [this, sentVersion](const json&) {
            playfabDataSavedVersion = sentVersion;
            platform::Log::Info("Complete setting Regular User  Data");
        },
        [this](const HttpError& error) {
            platform::Log::Info("Error setting Regular User  Data");
            PlayFabFailedCalllBack(error);
        });
}

void BackendManager::GetTitleData() {
    SessionCall(
        "GET", "/v1/title-data?keys=CommonPromotionMessages,HighlyPromotionMessages", nullptr,
        [this](const json& answer) {
            const json* data = Member(answer, "data");
            if (!data || !data->is_object()) {
                PlayFabFailedCalllBack(BadAnswer("holds no title data"));
                return;
            }
            std::map<std::string, std::string> values;
            for (const auto& [key, value] : data->items())
                if (value.is_string()) values[key] = value.get<std::string>();
            titleData = values;
            for (const auto& [key, value] : values) {
                platform::Log::Info("Title data " + key + ": " + value);
                if (key == "CommonPromotionMessages") DealCommonPromotionMessages(value);
                if (key == "HighlyPromotionMessages") DealHighlyPromotionMessages(value);
            }
        },
        [this](const HttpError& error) {
            platform::Log::Info("Got error getting Regular Title Data: " + error.message);
            PlayFabFailedCalllBack(error);
        });
}

void BackendManager::DealCommonPromotionMessages(const std::string& text) {
    platform::Log::Info("Common promotion messages " + text);
    if (applyPromotionMessages) applyPromotionMessages(false, text);
}

void BackendManager::DealHighlyPromotionMessages(const std::string& text) {
    const json message = json::parse(text, nullptr, false);
    if (!message.is_object()) {
        platform::Log::Error(
            "HighlyPromotionMessages: the title data is not a JSON object; the list is left as it was");
        return;
    }
    if (const auto interval = TitleDataInt(message, "ShowInterval")) {
        showInterval = *interval;
    } else {
        platform::Log::Warning("HighlyPromotionMessages: no whole-number \"ShowInterval\"; kept " +
                               std::to_string(showInterval));
    }
    const int startRecommented = TitleDataInt(message, "IsStartRecommented").value_or(0);
    platform::Log::Info("Load Data   " + std::to_string(startRecommented));
    if (LoadingOnces* once = LoadingOnces::Instance.get()) once->isFirstAppShowHighRecommented = startRecommented > 0;
    isHighlyRecommentedDataAlreadyDownload = true;
    if (applyPromotionMessages) applyPromotionMessages(true, text);
    Fire(EventStringEnum::OnHighlyRecommentedDataDownload);
}

void BackendManager::DownLoadCommonPromotionImageFromFileManagement(const std::string& playfabTextureName,
                                                                    OnContentUrl onUrl,
                                                                    std::function<void()> onFailure) {
    if (!IsLoginedPlayFab) return;
    RequestContentUrl(playfabTextureName, std::move(onUrl), std::move(onFailure));
}

void BackendManager::DownLoadHighlyPromotionImageFromFileManagement(const std::string& playfabTextureName,
                                                                    OnContentUrl onUrl,
                                                                    std::function<void()> onFailure) {
    RequestContentUrl(playfabTextureName, std::move(onUrl), std::move(onFailure));
}

void BackendManager::RequestContentUrl(const std::string& key, OnContentUrl onUrl, std::function<void()> onFailure) {
    SessionCall(
        "GET", "/v1/content/" + JsonApiClient::Escape(key) + "/url", nullptr,
        [this, key, onUrl, onFailure](const json& answer) {
            const auto url = StringAt(answer, "url");
            if (!url || url->empty()) {
                PlayFabFailedCalllBack(BadAnswer("to the address of " + key + " has no url"));
                if (onFailure) onFailure();
                return;
            }
            platform::Log::Info("Content address " + *url);
            // An address on the service itself may come relative to it.
            if (onUrl) onUrl(url->starts_with("/") ? Api().baseUrl() + *url : *url);
        },
        [this, key, onFailure](const HttpError& error) {
            platform::Log::Info("No address for content " + key);
            PlayFabFailedCalllBack(error);
            if (onFailure) onFailure();
        });
}

// --- leaderboards

std::optional<BackendPlayerInfo>* BackendManager::SelfRowOf(const std::string& statisticName) {
    if (statisticName == _globardHeadShotLeaderBoardName) return &_selfHeadShotRankInfo;
    if (statisticName == _globardKillLeaderBoardName) return &_selfKillRankInfo;
    return nullptr;
}

void BackendManager::GetLeaderboardForUserCharacters(const std::string& statisticName) {
    SessionCall(
        "GET",
        "/v1/leaderboards/" + JsonApiClient::Escape(statisticName) + "/around/" +
            JsonApiClient::Escape(GetSelfPlayFabId()) + "?max=1",
        nullptr,
        [this, statisticName](const json& answer) {
            const json* rows = Member(answer, "rows");
            if (!rows || !rows->is_array()) {
                PlayFabFailedCalllBack(BadAnswer("holds no rows"));
                return;
            }
            if (rows->empty()) return;
            const json& row = rows->front();
            const auto position = IntegerAt(row, "position");
            if (!position || *position < 0) {
                PlayFabFailedCalllBack(BadAnswer("holds a row with no position"));
                return;
            }
            BackendPlayerInfo info;
            const std::string name = GetSelfDisPlayName();
            info.displayName = platform::utf8::Decode(name).size() > 2 ? name : GetSelfPlayFabId();
            info._rank = ClampToInt(*position + 1);
            info.playFabId = GetSelfPlayFabId();
            info._maxRankItemCount = ClampToInt(IntegerAt(row, "value").value_or(0));
            if (auto* self = SelfRowOf(statisticName)) {
                *self = std::move(info);
                FireSelfInfoChanged();
            }
        },
        [this, statisticName](const HttpError& error) {
            platform::Log::Info("Own row of " + statisticName + " failed: " + error.message);
            PlayFabFailedCalllBack(error);
        });
}

void BackendManager::DownloadGlobalLeaderBoard() {
    isDownLoadingGlobalHeadShotLeaderBoard = true;
    GetLeaderboard(_globardHeadShotLeaderBoardName);
}

void BackendManager::DownloadSelfCountryLeaderBoard() {
    isDownLoadingGlobalKillLeaderBoard = true;
    GetLeaderboard(_globardKillLeaderBoardName);
}

void BackendManager::GetLeaderboard(const std::string& statisticName) {
    platform::Log::Info("GetLeaderboard " + statisticName);
    SessionCall(
        "GET",
        "/v1/leaderboards/" + JsonApiClient::Escape(statisticName) + "?start=0&max=" + std::to_string(maxDownloadNum),
        nullptr, [this, statisticName](const json& answer) { GetPlayerLeaderBoardResult(statisticName, answer); },
        [this](const HttpError& error) { PlayFabFailedCalllBack(error); });
}

void BackendManager::GetPlayerLeaderBoardResult(const std::string& statisticName, const json& answer) {
    const json* rows = Member(answer, "rows");
    if (!rows || !rows->is_array()) {
        PlayFabFailedCalllBack(BadAnswer("holds no rows"));
        return;
    }
    const bool headShot = statisticName == _globardHeadShotLeaderBoardName;
    if (headShot) {
        isDownLoadingGlobalHeadShotLeaderBoard = false;
        isNeedDownLoadGlobaHeadShotLeaderboard = false;
    } else if (statisticName == _globardKillLeaderBoardName) {
        isDownLoadingGlobalKillLeaderBoard = false;
        isNeedDownLoadGlobaKillLeaderboard = false;
    }
    std::vector<BackendPlayerInfo>& board = headShot ? _globalHeadShotLeaderBoardInfos : _globalKillLeaderBoardInfos;
    const std::string selfId = GetSelfPlayFabId();
    const json noProfile = json::object();
    bool selfChanged = false;
    for (const json& row : *rows) {
        const auto playerId = StringAt(row, "playerId");
        const auto position = IntegerAt(row, "position");
        if (!playerId || !position || *position < 0) continue; // a row the service garbled
        const json* profileJson = Member(row, "profile");
        const json& profile = profileJson ? *profileJson : noProfile;
        BackendPlayerInfo info;
        info.playFabId = *playerId;
        const std::optional<std::string> name = StringAt(profile, "displayName");
        info.displayName = name && !name->empty() ? *name : *playerId;
        const auto codes = CountryCodes(profile);
        info.countryCode = codes.empty() ? "UnKnown" : codes.front().value_or("");
        info._rank = ClampToInt(*position + 1);
        info._maxRankItemCount = ClampToInt(IntegerAt(row, "value").value_or(0));
        const bool known =
            std::ranges::any_of(board, [&](const BackendPlayerInfo& r) { return r.playFabId == *playerId; });
        if (!known && info._rank <= 100) board.push_back(info);
        if (*playerId == selfId) {
            if (auto* self = SelfRowOf(statisticName)) {
                *self = info;
                selfChanged = true;
            }
        }
        const std::string avatarUrl = StringAt(profile, "avatarUrl").value_or("");
        if (avatarUrl.size() > 5) LoadImgFromInternet(*playerId, avatarUrl);
    }
    Fire(EventStringEnum::OnPlayFabLeaderBoardChanged);
    if (selfChanged) FireSelfInfoChanged();
}

void BackendManager::LoadImgFromInternet(const std::string& playFabId, const std::string& avatUrl) {
    platform::HttpRequest request;
    // An address on the service itself may come relative to it.
    request.url = avatUrl.starts_with("/") ? Api().baseUrl() + avatUrl : avatUrl;
    request.maxAnswerBytes = kMaxAvatarBytes;
    engine().Get<platform::HttpClient>().Send(
        std::move(request), this,
        [this, playFabId](const platform::HttpResponse& response) {
            BackendPlayerInfo* row = nullptr;
            for (auto* board : {&_globalHeadShotLeaderBoardInfos, &_globalKillLeaderBoardInfos}) {
                const auto it = std::ranges::find(*board, playFabId, &BackendPlayerInfo::playFabId);
                if (it != board->end()) {
                    row = &*it;
                    break;
                }
            }
            if (!row) return;
            try {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
                auto texture = platform::Texture::Decode(std::span(bytes, response.body.size()), "avatar " + playFabId);
                row->playerHeadSprite = platform::Sprite::Create(std::move(texture));
            } catch (const std::exception& e) {
                platform::Log::Warning(std::string("Avatar picture refused: ") + e.what());
                return;
            }
            EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
                EventStringEnum::OnLeaderboardPlayerInfoChanged, *row);
        },
        [](const HttpError& error) { platform::Log::Info("Avatar picture not loaded: " + error.message); });
}

std::vector<BackendPlayerInfo> BackendManager::GetHeadShotLeadboardInfoList() const {
    return _globalHeadShotLeaderBoardInfos;
}

std::vector<BackendPlayerInfo> BackendManager::GetSelfCountryLeaderBoardInfoList() const {
    return _globalKillLeaderBoardInfos;
}

const BackendPlayerInfo* BackendManager::GetSelfHeadShotRankInfo() const {
    return _selfHeadShotRankInfo ? &*_selfHeadShotRankInfo : nullptr;
}

const BackendPlayerInfo* BackendManager::GetSelfKillRankInfo() const {
    return _selfKillRankInfo ? &*_selfKillRankInfo : nullptr;
}

void BackendManager::ClearLeaderBoardInfo(LeaderBoardType lbt) {
    if (lbt == LeaderBoardType::HeadShot) _globalHeadShotLeaderBoardInfos.clear();
    if (lbt == LeaderBoardType::Kill) _globalKillLeaderBoardInfos.clear();
}

void BackendManager::SetLeaderBoardRows(LeaderBoardType lbt, std::vector<BackendPlayerInfo> rows) {
    std::vector<BackendPlayerInfo>* board = lbt == LeaderBoardType::HeadShot ? &_globalHeadShotLeaderBoardInfos
                                            : lbt == LeaderBoardType::Kill   ? &_globalKillLeaderBoardInfos
                                                                             : nullptr;
    if (!board) return;
    board->clear();
    for (BackendPlayerInfo& row : rows) {
        const bool listed = std::any_of(board->begin(), board->end(),
                                        [&](const BackendPlayerInfo& r) { return r.playFabId == row.playFabId; });
        if (row._rank <= kMaxListedRank && !listed) board->push_back(std::move(row));
    }
}

} // namespace game
