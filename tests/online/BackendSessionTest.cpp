// The back-end session against a small fake service on loopback: the login and its five
// follow-ups, the profile's name rules, the leaderboard download, the statistic totals and the
// user data, and the same game offline.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "online/BackendManager.h"
#include "platform/net/HttpClient.h"
#include "platform/resources/Sprite.h"
#include "support/FakeBackendService.h"
#include "support/LogCatcher.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestHttpServer.h"

using namespace game;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

using testing_support::FakeService;
using testing_support::kHeadShot;
using testing_support::kKill;
using testing_support::kPlayer;
using testing_support::kTicket;

class BackendSessionTest : public ::testing::Test {
protected:
    // A game on `backend` (the fake service unless given) over the test's player folder.
    void StartGame(const std::string& backend = "", const std::string& deviceId = "") {
        host.reset();
        host::HostOptions options = testing_support::HostOptionsFor(home.root());
        options.backend = backend.empty() ? service.http.url() : backend;
        options.deviceId = deviceId;
        host = std::make_unique<host::GameHost>(options);
        ASSERT_TRUE(host->Boot());
        host->Step();
        backend_ = BackendManager::GetInstance();
        ASSERT_NE(backend_, nullptr);
    }
    // Steps frames (real time passing) until `done` holds or 5 s have gone.
    bool StepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            host->Step();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    bool Settle() {
        return StepUntil([&] { return host->engine().Get<platform::HttpClient>().inFlight() == 0; });
    }
    bool LogIn() {
        return StepUntil([&] { return backend_->IsLoginedPlayFab; }) && Settle();
    }

    FakeService service;
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    BackendManager* backend_ = nullptr;
};

TEST_F(BackendSessionTest, TheLoginSendsTheDeviceIdThenTheFiveReadsAndNeverLogsTheTicket) {
    testing_support::LogCatcher log;
    int loginEvents = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&loginEvents};
    auto& events = EventDispatcher::GetInstance().GetEventManagerInstance();
    events.AddEventListener(EventStringEnum::OnPlayFabLoginSuccess, &counter, &Counter::Hit);
    StartGame("", "second-phone-7");
    ASSERT_TRUE(LogIn()) << log.ErrorText();
    events.RemoveEventListener(EventStringEnum::OnPlayFabLoginSuccess, &counter, &Counter::Hit);

    EXPECT_EQ(loginEvents, 1);
    EXPECT_EQ(backend_->GetSelfPlayFabId(), kPlayer);
    const auto calls = service.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].path, "/v1/login");
    EXPECT_EQ(json::parse(calls[0].body), (json{{"customId", "second-phone-7"}, {"create", true}}));
    EXPECT_EQ(calls[0].language, "en-US");

    const std::string self = std::string("/v1/players/") + kPlayer;
    // The reads after the login (the new player's name goes out as well, once its profile is in).
    std::multiset<std::string> followUps;
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].authorization, std::string("Bearer ") + kTicket);
        if (calls[i].method == "GET") followUps.insert(calls[i].method + " " + calls[i].path);
    }
    EXPECT_EQ(followUps, (std::multiset<std::string>{
                             "GET /v1/leaderboards/" + std::string(kHeadShot) + "/around/" + kPlayer,
                             "GET /v1/leaderboards/" + std::string(kKill) + "/around/" + kPlayer,
                             "GET " + self + "/profile",
                             "GET " + self + "/data",
                             "GET /v1/title-data",
                         }));

    // What the answers left behind.
    EXPECT_TRUE(backend_->isFirstDownDownData);
    ASSERT_TRUE(backend_->titleData);
    EXPECT_EQ(backend_->titleData->at("CommonPromotionMessages"), "[]");
    ASSERT_NE(backend_->GetSelfHeadShotRankInfo(), nullptr);
    EXPECT_EQ(backend_->GetSelfHeadShotRankInfo()->_rank, 5);
    EXPECT_EQ(backend_->GetSelfKillRankInfo()->_rank, 10);
    EXPECT_EQ(backend_->GetSelfKillRankInfo()->_maxRankItemCount, 7);
    EXPECT_EQ(host->store().Describe("SelfCountryCode"), "JP");

    EXPECT_TRUE(log.Has(kPlayer)) << "the player id is logged";
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kTicket), std::string::npos) << line;
    EXPECT_FALSE(log.HasError("request Error Des")) << log.ErrorText();
}

TEST_F(BackendSessionTest, AProfileNameIsTakenOnlyWhenLongerThanThreeAndNotTheId) {
    struct Case {
        std::optional<std::string> profileName;
        bool taken;
    };
    const Case cases[] = {
        {std::nullopt, false}, {"Bob", false}, {kPlayer, false}, {"Bobby", true}, {"狙击手们", true},
    };
    for (const Case& c : cases) {
        const std::string label = c.profileName.value_or("(none)");
        service.SetProfileName(c.profileName);
        StartGame();
        ASSERT_TRUE(LogIn()) << label;
        const std::string name = backend_->GetSelfDisPlayName();
        if (c.taken) {
            EXPECT_EQ(name, *c.profileName) << label;
            continue;
        }
        ASSERT_TRUE(name.starts_with("Player")) << label << " -> " << name;
        const int number = std::stoi(name.substr(6));
        EXPECT_GE(number, 1000) << name;
        EXPECT_LE(number, 99999) << name;
        EXPECT_EQ(name, "Player" + std::to_string(number)) << "no padding or blanks";
        const auto posts = service.CallsTo(std::string("/v1/players/") + kPlayer + "/display-name");
        ASSERT_FALSE(posts.empty()) << label;
        EXPECT_EQ(json::parse(posts.back().body)["displayName"], name);
        EXPECT_GT(ArchiveData::GetInstance().GetSelfHeadSpriteIndex(), 0) << "a new player gets a head icon";
    }
}

TEST_F(BackendSessionTest, ANameIsNormalisedAndTheSameNameAgainSendsNothing) {
    StartGame();
    ASSERT_TRUE(LogIn());
    const std::string path = std::string("/v1/players/") + kPlayer + "/display-name";
    const size_t before = service.CallsTo(path).size();
    backend_->UpdateDisplayName("Al", false);
    backend_->UpdateDisplayName("Al   ", false); // the name in use
    ASSERT_TRUE(Settle());
    const auto posts = service.CallsTo(path);
    ASSERT_EQ(posts.size(), before + 1);
    EXPECT_EQ(json::parse(posts.back().body)["displayName"], "Al   ");
    EXPECT_EQ(backend_->GetSelfDisPlayName(), "Al   ");
}

TEST_F(BackendSessionTest, ALeaderboardKeepsTheTopHundredOncePerPlayerAndFetchesAvatars) {
    json rows = json::array();
    for (int position = 0; position < 103; ++position) {
        json row = {{"position", position}, {"playerId", "P" + std::to_string(position)}, {"value", 1000 - position}};
        if (position == 0)
            row["profile"] = {{"playerId", "P0"},
                              {"displayName", "Ace"},
                              {"avatarUrl", service.http.url() + "/avatar.png"},
                              {"locations", json::array({{{"countryCode", "BR"}}})}};
        if (position == 1)
            row["profile"] = {{"playerId", "P1"},
                              {"displayName", ""},
                              {"avatarUrl", "a.png"},
                              {"locations", json::array({json::object()})}};
        if (position == 2) row["playerId"] = "P0"; // the same player twice
        if (position == 101) row["playerId"] = kPlayer;
        rows.push_back(row);
    }
    service.SetBoard(rows);
    StartGame();
    ASSERT_TRUE(LogIn());

    struct Listener {
        int boards = 0;
        std::vector<BackendPlayerInfo> avatars;
        void Board() { ++boards; }
        void Avatar(BackendPlayerInfo info) { avatars.push_back(std::move(info)); }
    } listener;
    auto& events = EventDispatcher::GetInstance().GetEventManagerInstance();
    events.AddEventListener(EventStringEnum::OnPlayFabLeaderBoardChanged, &listener, &Listener::Board);
    events.AddEventListener(EventStringEnum::OnLeaderboardPlayerInfoChanged, &listener, &Listener::Avatar);
    backend_->DownloadGlobalLeaderBoard();
    EXPECT_TRUE(backend_->isDownLoadingGlobalHeadShotLeaderBoard);
    ASSERT_TRUE(StepUntil([&] { return listener.boards > 0 && !listener.avatars.empty(); }));
    ASSERT_TRUE(Settle());
    events.RemoveEventListener(EventStringEnum::OnPlayFabLeaderBoardChanged, &listener, &Listener::Board);
    events.RemoveEventListener(EventStringEnum::OnLeaderboardPlayerInfoChanged, &listener, &Listener::Avatar);

    EXPECT_EQ(listener.boards, 1);
    EXPECT_FALSE(backend_->isDownLoadingGlobalHeadShotLeaderBoard);
    EXPECT_FALSE(backend_->isNeedDownLoadGlobaHeadShotLeaderboard);
    const auto list = backend_->GetHeadShotLeadboardInfoList();
    ASSERT_EQ(list.size(), 99u) << "ranks 1 to 100, P0 once";
    EXPECT_TRUE(std::ranges::all_of(list, [](const BackendPlayerInfo& r) { return r._rank >= 1 && r._rank <= 100; }));
    EXPECT_EQ(list[0].displayName, "Ace");
    EXPECT_EQ(list[0].countryCode, "BR");
    EXPECT_EQ(list[0]._maxRankItemCount, 1000);
    EXPECT_EQ(list[1].displayName, "P1") << "a row with no name shows the id";
    EXPECT_EQ(list[1].countryCode, "") << "a location without a code";
    EXPECT_EQ(list[2].playFabId, "P3");
    EXPECT_EQ(list[2].countryCode, "UnKnown") << "no location";
    EXPECT_EQ(list.back()._rank, 100);
    EXPECT_TRUE(std::ranges::none_of(list, [](const BackendPlayerInfo& r) { return r.playFabId == kPlayer; }));
    ASSERT_NE(backend_->GetSelfHeadShotRankInfo(), nullptr);
    EXPECT_EQ(backend_->GetSelfHeadShotRankInfo()->_rank, 102) << "the own row is taken even beyond 100";

    ASSERT_EQ(listener.avatars.size(), 1u) << "only an address longer than 5 characters is fetched";
    EXPECT_EQ(listener.avatars[0].playFabId, "P0");
    ASSERT_NE(list[0].playerHeadSprite, nullptr);
    EXPECT_EQ(list[0].playerHeadSprite->width(), 2);
    EXPECT_EQ(backend_->GetSelfCountryLeaderBoardInfoList().size(), 0u) << "the kill board was not asked for";
}

TEST_F(BackendSessionTest, TotalsGrowOfflineAndTheNextPostCarriesTheWholeTotal) {
    StartGame("offline");
    backend_->UpdateCurrentGameLeaderboard(3, true);
    backend_->UpdateCurrentGameLeaderboard(4, false);
    backend_->UpdateCurrentGameLeaderboard(5, false);
    host->Quit();

    StartGame();
    ASSERT_TRUE(LogIn());
    backend_->UpdateCurrentGameLeaderboard(2, true);
    backend_->UpdateCurrentGameLeaderboard(1, false);
    ASSERT_TRUE(Settle());
    std::vector<json> posted;
    for (const auto& call : service.CallsTo(std::string("/v1/players/") + kPlayer + "/statistics"))
        posted.push_back(json::parse(call.body)["statistics"][0]);
    // One request a statistic, sent side by side: they may arrive in either order.
    std::ranges::sort(posted, {}, [](const json& s) { return s["name"].get<std::string>(); });
    EXPECT_EQ(posted, (std::vector<json>{{{"name", kHeadShot}, {"value", 5}}, {{"name", kKill}, {"value", 10}}}));
    EXPECT_EQ(host->store().Describe("HeadshotNum"), "5");
    EXPECT_EQ(host->store().Describe("KillNum"), "10");
}

TEST_F(BackendSessionTest, AUserDataWriteConfirmsTheVersionItWasSentWith) {
    StartGame();
    ASSERT_TRUE(LogIn());
    ArchiveData& store = ArchiveData::GetInstance();
    store.SetLocalSavedVersion(6);
    backend_->UpdateUserData_Client(backend_->csPlayerData, "{\"coins\":5}");
    store.SetLocalSavedVersion(7); // progress made while the write is on its way
    ASSERT_TRUE(Settle());
    EXPECT_EQ(backend_->playfabDataSavedVersion, 6);
    const auto writes = service.CallsTo(std::string("/v1/players/") + kPlayer + "/data");
    ASSERT_FALSE(writes.empty());
    const auto& write = *std::ranges::find(writes, "PUT", &FakeService::Call::method);
    EXPECT_EQ(json::parse(write.body),
              (json{{"key", "CSPlayerData"}, {"value", "{\"coins\":5}"}, {"permission", "public"}}));
}

TEST_F(BackendSessionTest, OfflineEveryOperationFailsQuietlyAndNothingLocalIsLost) {
    testing_support::LogCatcher log;
    StartGame("offline");
    for (int i = 0; i < 30; ++i) host->Step();
    EXPECT_FALSE(backend_->IsLoginedPlayFab);
    EXPECT_EQ(backend_->GetSelfPlayFabId(), "null");

    backend_->UpdateDisplayName("Nomad", false);
    backend_->UpdateCurrentGameLeaderboard(2, false);
    backend_->UpdateUserData_Client(backend_->csPlayerData, "{}");
    std::optional<bool> read;
    backend_->ClientGetUserData("someone", [&](bool ok, const BackendUserData* data) {
        read = ok;
        EXPECT_EQ(data, nullptr);
    });
    backend_->DownloadGlobalLeaderBoard();
    for (int i = 0; i < 5; ++i) host->Step();

    EXPECT_EQ(read, false);
    EXPECT_TRUE(log.Has("Offline request Error Des: "));
    EXPECT_TRUE(log.errors().empty()) << "playing offline is not an error: " << log.ErrorText();
    EXPECT_TRUE(service.Calls().empty());
    EXPECT_EQ(host->store().Describe("SelfName"), "Nomad");
    EXPECT_EQ(host->store().Describe("KillNum"), "2");
    EXPECT_TRUE(backend_->isDownLoadingGlobalHeadShotLeaderBoard) << "a failed download leaves its flag";
}

TEST_F(BackendSessionTest, AServiceThatCannotBeReachedLogsTheCodeAndMessage) {
    testing_support::TestHttpServer closed;
    closed.Start();
    const std::string url = closed.url();
    closed.Stop();
    testing_support::LogCatcher log;
    StartGame(url);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(backend_->IsLoginedPlayFab);
    EXPECT_TRUE(log.HasError("Connection request Error Des: ")) << log.ErrorText();
}

} // namespace
