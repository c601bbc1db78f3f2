// The promotion lists on a real game host: the cache on disk (UTF-8, names from title data kept
// inside it, writes that a kill cannot tear, bad files replaced by the built-in lists) and what
// the lists offer.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/promotion/AdHighlyRecommented.h"
#include "ads/promotion/PromotionCache.h"
#include "ads/promotion/PromotionGameManager.h"
#include "app/host/GameHost.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "platform/net/HttpClient.h"
#include "platform/resources/Texture.h"
#include "support/LogCatcher.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestHttpServer.h"

using namespace game;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

json Game(const std::string& name, const std::string& texture, const std::string& package) {
    return {{"GameName", name}, {"GameTextureName", texture}, {"GamePackageId", package}};
}

std::string CommonList(const std::vector<json>& games) { return json{{"AdContent", games}}.dump(); }

// Every file under `root` whose name starts with `stem`.
std::vector<fs::path> FilesNamed(const fs::path& root, const std::string& stem) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().starts_with(stem)) found.push_back(entry.path());
    return found;
}

class PromotionGameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }

    // Starts (or restarts) the game on the same player folder, offline, in the menu scene.
    void Start(std::vector<std::string> installed = {}) {
        host.reset();
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home, "Start"));
        host->device().SetInstalledPackages(std::move(installed));
        ASSERT_TRUE(host->Boot());
        Step(0.1f);
        ASSERT_NE(Manager(), nullptr);
    }
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += host::GameHost::kFrame) host->Step();
    }
    // Steps frames until every request has had its answer; the answers come from another thread,
    // so a loaded machine may need many frames (bounded, so a lost answer fails the check after).
    void WaitForDownloads() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (host->engine().Get<platform::HttpClient>().inFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
            host->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    PromotionGameManager* Manager() { return PromotionGameManager::GetInstance(); }
    fs::path ListFile() const { return home / "Cache" / "JsonData" / "CommmonPromotionLocalJson.txt"; }
    std::vector<std::string> CommonNames() {
        std::vector<std::string> names;
        for (const auto& g : Manager()->CommonPromotionGameInfoList()) names.push_back(g.gameName);
        return names;
    }
    std::vector<std::string> BuiltInCommonNames() {
        const auto text = host->engine().resources().LoadText("CommmonPromotionLocalJson");
        const json list = json::parse(*text);
        std::vector<std::string> names;
        for (const auto& g : list["AdContent"]) names.push_back(g["GameName"]);
        return names;
    }

    testing_support::TempFolder outer;
    fs::path home = outer / "home";
    std::unique_ptr<host::GameHost> host;
};

TEST_F(PromotionGameManagerTest, AReceivedListWithAUtf8NameComesBackFromTheCacheAfterARestart) {
    const std::string name = "雪原猎手 Ünïcødé ゲーム";
    const std::string text = CommonList({Game(name, "SnowHunter.png", "com.example.snow")});
    Manager()->ApplyJsonData(false, text);
    Step(0.3f);
    EXPECT_EQ(ReadBytes(ListFile()), text) << "the cache keeps the bytes as they came";
    EXPECT_EQ(CommonNames(), std::vector<std::string>{name});

    Start();
    Manager()->LocalLoadJsonData();
    EXPECT_EQ(CommonNames(), std::vector<std::string>{name});
    ASSERT_FALSE(Manager()->CommonPromotionGameInfoList().empty());
    EXPECT_NE(Manager()->CommonPromotionGameInfoList()[0].commonGameIconTexture, nullptr);
}

TEST_F(PromotionGameManagerTest, AnIconNameThatLeavesTheCacheFolderDropsTheGameAndIsNeverWritten) {
    testing_support::TestHttpServer server;
    const auto png = platform::Texture(4, 4, "icon").EncodePng();
    server.server.Get("/icon.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.Start();
    const std::vector<std::string> bad = {"../../escape.png",
                                          "../../../escape1.png",
                                          "/tmp/escape2.png",
                                          "sub/escape3.png",
                                          "..\\escape4.png",
                                          "escape5.exe",
                                          "escape6.png\n",
                                          std::string(61, 'e') + ".png",
                                          "",
                                          ".png"};
    std::vector<json> games;
    for (size_t i = 0; i < bad.size(); ++i) games.push_back(Game("Bad" + std::to_string(i), bad[i], "com.bad"));
    games.push_back(Game("Good", "TankAssault.png", "com.good"));

    testing_support::LogCatcher log;
    Manager()->DealPromotionMessages(CommonList(games), false);
    EXPECT_EQ(CommonNames(), std::vector<std::string>{"Good"});
    EXPECT_TRUE(Manager()->needUpdateCommonPromotionInfo.empty()) << "a refused game is not downloaded either";
    EXPECT_TRUE(log.HasError("../../escape.png"));

    // The download's writer refuses them too, whatever asks it.
    for (const std::string& name : bad)
        Manager()->DowloadImageFromUrl(server.url() + "/icon.png", name, PromotionType::Common);
    WaitForDownloads();
    EXPECT_EQ(host->engine().Get<platform::HttpClient>().inFlight(), 0u);
    EXPECT_TRUE(FilesNamed(outer.root(), "escape").empty());
    EXPECT_FALSE(fs::exists("/tmp/escape2.png"));
    // A plain name is written where it belongs.
    Manager()->DowloadImageFromUrl(server.url() + "/icon.png", "Plain-icon_1.png", PromotionType::Common);
    WaitForDownloads();
    EXPECT_EQ(FilesNamed(outer.root(), "Plain-icon_1"),
              std::vector<fs::path>{home / "Cache" / "Texture" / "Common" / "Plain-icon_1.png"});
}

TEST(PromotionCacheTest, IconNamesArePlainPictureFileNames) {
    for (const char* good : {"a.png", "Tank_Assault-2.PNG", "x.y.jpg", "..png"})
        EXPECT_TRUE(PromotionCache::IsSafeTextureName(good)) << good;
    for (const char* bad : {"a.gif", "png", "a.png/", "a b.png", "ä.png", "a.pngx", "../a.png"})
        EXPECT_FALSE(PromotionCache::IsSafeTextureName(bad)) << bad;
    EXPECT_TRUE(PromotionCache::IsSafeTextureName(std::string(60, 'a') + ".png"));
    EXPECT_FALSE(PromotionCache::IsSafeTextureName(std::string(61, 'a') + ".png"));
}

// A child process writes a large list and is killed while the write is under way: the list file
// keeps the old list whole, and the next load reads it and clears what the killed write left.
TEST(PromotionCacheKillTest, AWriteKilledHalfWayLeavesTheOldList) {
    testing_support::TempFolder home;
    const fs::path file = home / "Cache" / "JsonData" / "CommmonPromotionLocalJson.txt";
    const std::string old = CommonList({Game("Old Game", "TankAssault.png", "com.example.old")});
    ASSERT_TRUE(PromotionCache::Write(file, old));
    std::string large = "{\"AdContent\": [";
    const std::string one = Game("New Game", "SkyRaiders.png", "com.example.new").dump();
    for (int i = 0; i < 400000; ++i) large += (i ? "," : "") + one;
    large += "]}"; // tens of megabytes

    bool killedMidWrite = false;
    for (int attempt = 0; attempt < 5 && !killedMidWrite; ++attempt) {
        PromotionCache::RemoveLeftovers(file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PromotionCache::Write(file, large);
            ::_exit(0);
        }
        // Kill it as soon as its temporary file holds part of the list.
        const std::string temp = file.filename().string() + ".tmp-" + std::to_string(child) + "-";
        bool caught = false;
        for (int i = 0; i < 200000 && !caught; ++i) {
            for (const fs::path& part : FilesNamed(file.parent_path(), temp)) {
                std::error_code ec;
                const auto size = fs::file_size(part, ec);
                if (!ec && size > 0 && size < large.size()) caught = true;
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (ReadBytes(file) == large) {
            // The write ended before the kill: put the old list back and try again.
            ASSERT_TRUE(PromotionCache::Write(file, old));
            continue;
        }
        killedMidWrite = caught;
    }
    ASSERT_TRUE(killedMidWrite) << "no write was caught half-way";
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_FALSE(FilesNamed(file.parent_path(), file.filename().string() + ".tmp-").empty())
        << "the killed write left its temporary file";

    // The next run loads the old list and removes the leftover.
    host::GameHost game(testing_support::HostOptionsFor(home.root(), "Start"));
    ASSERT_TRUE(game.Boot());
    game.Step();
    PromotionGameManager::GetInstance()->LocalLoadJsonData();
    const auto& list = PromotionGameManager::GetInstance()->CommonPromotionGameInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].gameName, "Old Game");
    EXPECT_TRUE(FilesNamed(file.parent_path(), file.filename().string() + ".tmp-").empty());
}

TEST_F(PromotionGameManagerTest, ACorruptCachedListGivesWayToTheBuiltInOne) {
    for (const std::string& corrupt : {std::string("{\"AdContent\": [{\"GameName\": \"Half"), std::string("[]"),
                                       std::string("{\"AdContent\": 5}"), std::string("\xff\xfe garbage")}) {
        fs::create_directories(ListFile().parent_path());
        std::ofstream(ListFile(), std::ios::binary) << corrupt;
        testing_support::LogCatcher log;
        Manager()->LocalLoadJsonData();
        EXPECT_EQ(CommonNames(), BuiltInCommonNames()) << corrupt;
        EXPECT_TRUE(log.HasError("not a promotion list")) << corrupt;
        EXPECT_EQ(ReadBytes(ListFile()), *host->engine().resources().LoadText("CommmonPromotionLocalJson"))
            << "the bad file is replaced";
    }
}

// A cached icon shows at once; one that is no picture is removed and fetched again.
TEST_F(PromotionGameManagerTest, ACachedIconShowsAndABrokenOneIsFetchedAgain) {
    const fs::path folder = home / "Cache" / "Texture" / "Common";
    fs::create_directories(folder);
    const auto png = platform::Texture(3, 3, "cached").EncodePng();
    std::ofstream(folder / "Cached.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(folder / "Broken.png", std::ios::binary) << "half a picture";
    Manager()->DealPromotionMessages(CommonList({Game("Cached", "Cached.png", "com.example.cached"),
                                                 Game("Broken", "Broken.png", "com.example.broken")}),
                                     false);
    EXPECT_EQ(CommonNames(), std::vector<std::string>{"Cached"});
    ASSERT_EQ(Manager()->CommonPromotionGameInfoList()[0].commonGameIconTexture->width(), 3);
    ASSERT_EQ(Manager()->needUpdateCommonPromotionInfo.size(), 1u) << "offline, the download waits for a login";
    EXPECT_EQ(Manager()->needUpdateCommonPromotionInfo.front().gameName, "Broken");
    EXPECT_FALSE(fs::exists(folder / "Broken.png"));
}

TEST_F(PromotionGameManagerTest, ReceivedTitleDataThatIsNoListLeavesTheCachedOne) {
    const std::string good = CommonList({Game("Kept", "TankAssault.png", "com.example.kept")});
    Manager()->ApplyJsonData(false, good);
    Step(0.3f);
    for (const char* bad : {"[]", "not json", "{\"AdContent\": {}}"}) {
        Manager()->ApplyJsonData(false, bad);
        Step(0.3f);
        EXPECT_EQ(ReadBytes(ListFile()), good) << bad;
        EXPECT_EQ(CommonNames(), std::vector<std::string>{"Kept"}) << bad;
    }
}

// A game with an element missing a member, or a highly one without a whole-number weight, is
// left out; the rest of the list applies. Elements may be the text of an object.
TEST_F(PromotionGameManagerTest, IncompleteElementsAreLeftOutAndTheRestApplies) {
    const json highly = {
        {"ShowInterval", 2},
        {"AdContent",
         {{{"GameName", "A"},
           {"GameTextureName", "TankAssaultBig.png"},
           {"GamePackageId", "com.a"},
           {"DisplayWeight", "4"}},
          {{"GameName", "B"},
           {"GameTextureName", "SkyRaidersBig.png"},
           {"GamePackageId", "com.b"},
           {"DisplayWeight", "heavy"}},
          json({{"GameName", "C"},
                {"GameTextureName", "HarbourChaseBig.png"},
                {"GamePackageId", "com.c"},
                {"DisplayWeight", 2}})
              .dump(),
          {{"GameName", "Self"},
           {"GameTextureName", "TankAssaultBig.png"},
           {"GamePackageId", "com.longshotgames.sniper"},
           {"DisplayWeight", 9}},
          {{"GameTextureName", "TankAssaultBig.png"}, {"GamePackageId", "com.d"}, {"DisplayWeight", 1}}}}};
    Manager()->DealPromotionMessages(highly.dump(), true);
    std::vector<std::pair<std::string, int>> got;
    for (const auto& g : Manager()->_highlyPromotionGameList) got.emplace_back(g.gameName, g.showWeight);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"A", 4}, {"C", 2}})) << "the game's own is never added";
}

TEST_F(PromotionGameManagerTest, TheOffersLeaveOutTheGameItselfAndWhatWasInstalledAtStart) {
    Start({"com.example.installed"});
    const std::string list = CommonList(
        {Game("One", "TankAssault.png", "com.example.one"), Game("Self", "Longshot.png", "com.longshotgames.sniper"),
         Game("Installed", "SkyRaiders.png", "com.example.installed"),
         Game("Two", "HarbourChase.png", "com.example.two"), Game("Three", "SnowHunter.png", "com.example.three")});
    Manager()->DealPromotionMessages(list, false);
    EXPECT_EQ(Manager()->CommonPromotionGameInfoList().size(), 5u) << "the list keeps them all";
    // Installed after start: still offered in this run.
    host->device().SetInstalledPackages({"com.example.installed", "com.example.two"});
    std::vector<std::string> offered;
    for (const auto& g : Manager()->GetMoreGameIconListWithOutSelf()) offered.push_back(g.gameName);
    EXPECT_EQ(offered, (std::vector<std::string>{"One", "Two", "Three"}));
    // The rotating icon shows them in turn (the menu's own icon took one already).
    Manager()->adsIconIndex = 0;
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(Manager()->GetIconAdsMessageItem()->gameName);
    EXPECT_EQ(shown, (std::vector<std::string>{"One", "Two", "Three", "One"}));
    // The next run sees the new installation.
    Start({"com.example.installed", "com.example.two"});
    Manager()->DealPromotionMessages(list, false);
    EXPECT_EQ(Manager()->GetMoreGameIconListWithOutSelf().size(), 2u);
}

TEST_F(PromotionGameManagerTest, ATextureNameMatchesTheBuiltInPictureWithoutItsExtension) {
    Manager()->LocalLoadJsonData();
    const auto& local = Manager()->_commonLocalTexture2d;
    ASSERT_FALSE(local.empty());
    const int i = PromotionGameManager::LocalTextureIndex(local, "SkyRaiders.png");
    ASSERT_GE(i, 0);
    EXPECT_EQ(local[static_cast<size_t>(i)]->name(), "SkyRaiders");
    EXPECT_EQ(PromotionGameManager::LocalTextureIndex(local, "SkyRaiders.jpeg"), -1);
    EXPECT_EQ(PromotionGameManager::LocalTextureIndex(local, "Nothing.png"), -1);
    EXPECT_EQ(PromotionGameManager::LocalTextureIndex(local, "png"), -1);
}

TEST(PromotionWeightsTest, TheDrawPicksTheFirstGameWhoseRunningWeightReachesIt) {
    const std::vector<int> weights = {1, 3, 6};
    const int expected[] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    for (int draw = 1; draw <= 10; ++draw) EXPECT_EQ(PickByWeight(weights, draw), expected[draw - 1]) << draw;
    EXPECT_EQ(PickByWeight({1, 1, 1, 1, 1, 1, 1, 1, 1}, 9), -1) << "only the first eight are walked";
    EXPECT_EQ(ShownIndexOr0(-1, 9), 0);
    EXPECT_EQ(ShownIndexOr0(3, 2), 0);
    EXPECT_EQ(ShownIndexOr0(1, 2), 1);
}

} // namespace
