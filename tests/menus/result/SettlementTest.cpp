// The result window in a mission scene, driven in process: the mission's end handed over as the
// mission manager does, with a stand-in ad coordinator where a rewarded video is needed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "app/host/GameHost.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConst.h"
#include "core/inventory/WeaponItem.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIGameController.h"
#include "core/util/GameUtility.h"
#include "menus/result/Settlement.h"
#include "menus/result/TryWeaponPlane.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/LogCatcher.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using namespace game;

namespace {

// Rewarded videos on demand: loaded or not as the test says, each shown video waiting for the
// test to end it with or without the reward.
class FakeAds : public AdCoordinator {
public:
    bool loaded = true;
    bool rectangleReady = true;
    std::vector<std::function<void(bool)>> pending;
    int bannerShown = 0;
    int bannerHidden = 0;

    bool IsRewardVideoLoaded() override { return loaded; }
    void ShowRewardVideo(std::function<void(bool)> callBack) override { pending.push_back(std::move(callBack)); }
    bool IsBanner_Rectangle_Ready() override { return rectangleReady; }
    void ShowBanner_Banner() override { ++bannerShown; }
    void HideBanner_Banner() override { ++bannerHidden; }

    void EndVideo(bool success) {
        ASSERT_FALSE(pending.empty()) << "no video was shown";
        auto callBack = std::move(pending.front());
        pending.erase(pending.begin());
        callBack(success);
    }
};

class SettlementTest : public ::testing::Test {
protected:
    void Open(int level, const std::string& map = "ChooseMapBtn1") {
        GameConst::ResetInstance();
        host::HostOptions o = testing_support::HostOptionsFor(home.root(), "Scene1", level);
        o.map = map;
        host.reset(); // one game at a time: the old one's scenes go before the new one starts
        host = std::make_unique<host::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        Steps(3);
    }
    void WithAds() {
        ads = host->engine().CreateGameObject("Ads")->AddComponent<FakeAds>();
        ASSERT_EQ(AdCoordinator::GetInstance(), ads);
    }
    // The window pushed as the mission pushes it at its end.
    Settlement& Push() {
        UIGameController::GetInstance()->Push(UIType::Settlement);
        Settlement* s = Settlement::instance.get();
        if (!s) throw std::runtime_error("no result window");
        return *s;
    }
    void TearDown() override { AdCoordinator::instance.reset(); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) host->Step();
    }
    template <class T = platform::GameObject>
    T* Find(const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(Settlement::instance->transform(), name);
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, platform::GameObject>) {
            return &t->gameObject();
        } else {
            return t->gameObject().GetComponent<T>();
        }
    }
    bool Shown(const char* name) {
        platform::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    std::string Counter() { return Find<platform::Text>("Text_Reward")->text; }
    int Money() { return ArchiveData::GetInstance().GetPlayerMoney(); }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    FakeAds* ads = nullptr;
};

struct EndCase {
    const char* what;
    bool win;
    int level;
    int reached; // the level stored for the map before
    int kills;
    int headshots;
    int coins;
    int levelAfter;
    int storedAfter;
    int posts; // leaderboard posts made
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class SettlementEndTest : public SettlementTest, public ::testing::WithParamInterface<EndCase> {};

// What one mission's end pays, opens and posts: the coins credited at once and counted up in 50
// frames, the level on a win, the two buttons, and each total posted once.
TEST_P(SettlementEndTest, PaysOpensTheLevelAndPostsOnce) {
    const EndCase& c = GetParam();
    Open(c.level);
    ArchiveData::GetInstance().SetMapLevel("ChooseMapBtn1", c.reached);
    const int moneyBefore = Money();
    Settlement& s = Push();
    testing_support::LogCatcher log;
    s.SetGameEndValue(c.win, 593, c.kills, c.headshots);
    EXPECT_EQ(Money(), moneyBefore + c.coins) << "credited at once";
    EXPECT_EQ(GameConst::GetInstance().currentMapLevel, c.levelAfter);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("ChooseMapBtn1", -1), c.storedAfter);
    EXPECT_EQ(Shown("Button_Next"), c.win);
    EXPECT_EQ(Shown("Button_Replay"), !c.win);
    EXPECT_EQ(Shown("Title_Win"), c.win);
    EXPECT_EQ(Shown("Title_Lose"), !c.win);
    EXPECT_EQ(Find<platform::Text>("Text_GameTime")->text, "09:53");
    EXPECT_EQ(Find<platform::Text>("Text_KillNum")->text, std::to_string(c.kills));
    EXPECT_EQ(Find<platform::Text>("Text_HeadshotNum")->text, std::to_string(c.headshots));
    // The first step shows at once, one more each frame: 50 values in all.
    Steps(48);
    if (c.coins > 0) {
        EXPECT_EQ(Counter(), std::to_string(c.coins / 50 * 49)) << "one step short";
    }
    Steps(1);
    EXPECT_EQ(Counter(), std::to_string(c.coins));
    EXPECT_EQ(s.currentReward, c.coins);

    // A second hand-over pays again but posts nothing more.
    s.SetGameEndValue(c.win, 593, c.kills, c.headshots);
    // Offline, each post is one line saying the back-end is not logged in.
    const auto posts = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("not logged in") != std::string::npos;
    });
    EXPECT_EQ(posts, c.posts);
    EXPECT_EQ(ArchiveData::GetInstance().GetKillNum(), c.kills);
    EXPECT_EQ(ArchiveData::GetInstance().GetHeadshotNum(), c.headshots);
    EXPECT_TRUE(log.errors().empty()) << log.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(Cases, SettlementEndTest,
                         ::testing::Values(EndCase{"SevenKillsThreeHeadshots", true, 1, 1, 7, 3, 1500, 2, 2, 2},
                                           EndCase{"NoKills", true, 3, 3, 0, 0, 0, 4, 4, 1},
                                           EndCase{"LossOnLevel12", false, 12, 12, 4, 1, 750, 12, 12, 2},
                                           EndCase{"WinOnTheLastLevel", true, 40, 40, 2, 2, 600, 40, 40, 2},
                                           EndCase{"WinOnLevel5With9Reached", true, 5, 9, 3, 0, 450, 6, 9, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(SettlementRewardTest, HeadshotsPayDoubleAndNeverTakeCoinsAway) {
    struct Case {
        int kills, headshots, coins;
    } const cases[] = {{7, 3, 1500}, {0, 0, 0}, {1, 1, 300}, {5, 0, 750}, {2, 5, 1500}, {-3, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Settlement::Reward(c.kills, c.headshots, 150, 300), c.coins) << c.kills << " / " << c.headshots;
    }
}

TEST(SettlementCaptionsTest, ByDisplayLanguage) {
    struct Case {
        int language;
        const char* next;
        const char* replay;
    } const cases[] = {{1, "Next", "Replay"},
                       {2, "下一关", "重新开始"},
                       {3, "下一關", "重新開始"},
                       {4, "次のステージ", "新たに始める"},
                       {5, "Próximo nível", "Começar de novo"},
                       {0, "Next", "Replay"},
                       {6, "Next", "Replay"}};
    for (const Case& c : cases) {
        const auto language = static_cast<GameLanguage>(c.language);
        EXPECT_EQ(Settlement::NextLevelCaption(language), c.next) << c.language;
        EXPECT_EQ(Settlement::ReplayCaption(language), c.replay) << c.language;
    }
}

// The triple pay: the base at the end, then twice the base again for the video, the counter
// running on from the base to twice the base. A skipped video changes nothing.
TEST_F(SettlementTest, TheDoubleCoinsVideoPaysTwiceTheBaseAgain) {
    Open(1);
    WithAds();
    Settlement& s = Push();
    s.SetGameEndValue(true, 500, 7, 3);
    Steps(60);
    EXPECT_EQ(Money(), 1500);
    EXPECT_EQ(Counter(), "1500");
    EXPECT_TRUE(Shown("Button_DoubleReward")) << "a video is loaded";

    Find<platform::Button>("Button_DoubleReward")->Press();
    ads->EndVideo(false);
    Steps(40);
    EXPECT_EQ(Money(), 1500);
    EXPECT_TRUE(Shown("Button_DoubleReward")) << "still offered after a skipped video";

    Find<platform::Button>("Button_DoubleReward")->Press();
    ads->EndVideo(true);
    EXPECT_EQ(Money(), 4500);
    std::vector<int> counted;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        counted.push_back(std::stoi(Counter()));
    }
    EXPECT_GT(counted.front(), 1500);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    EXPECT_EQ(counted.back(), 3000);
    EXPECT_FALSE(Shown("Button_DoubleReward")) << "gone once doubled";
    ads->loaded = true;
    Steps(60);
    EXPECT_FALSE(Shown("Button_DoubleReward"));
}

// Without an ad coordinator nothing is offered, and a tap that races the check does nothing.
TEST_F(SettlementTest, WithoutAdsNoVideoIsOffered) {
    Open(1);
    testing_support::LogCatcher log;
    const std::string tried = platform::PlayerPrefs::GetString("TryWeaponString", "null");
    Settlement& s = Push();
    s.SetGameEndValue(true, 500, 7, 3);
    Steps(60);
    EXPECT_FALSE(Shown("Button_DoubleReward"));
    EXPECT_FALSE(Shown("TryWeaponPlane"));
    s.OnDoubleClicked();
    s.tryWeaponPlane->OnClickWatchAds();
    EXPECT_EQ(Money(), 1500);
    EXPECT_EQ(platform::PlayerPrefs::GetString("TryWeaponString", "null"), tried);
    EXPECT_TRUE(log.errors().empty()) << log.ErrorText();
}

// With every weapon owned the offer is the grenade: the video grants 5 grenades at once and the
// grenade for the next mission. It stops only the offer's own check.
TEST_F(SettlementTest, TheTryWeaponVideoGrantsTheGrenade) {
    Open(1);
    WithAds();
    const int grenades = ArchiveData::GetInstance().GetGrenadeNum();
    Settlement& s = Push();
    s.SetGameEndValue(true, 500, 1, 0);
    Steps(10);
    ASSERT_TRUE(Shown("TryWeaponPlane"));
    TryWeaponPlane& plane = *s.tryWeaponPlane;
    ASSERT_TRUE(plane._weaponItem);
    EXPECT_EQ(plane._weaponItem->TypeName(), "Grenade");
    EXPECT_EQ(Find<platform::Text>("Text_WeaponName")->text, "Grenade");
    EXPECT_TRUE(Shown("Button_WatchAds"));
    EXPECT_FALSE(Shown("Image_WeaponIcon"));
    EXPECT_FALSE(Shown("Text_Congratulations"));

    Find<platform::Button>("Button_WatchAds")->Press();
    ads->EndVideo(false);
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), grenades);
    Find<platform::Button>("Button_WatchAds")->Press();
    ads->EndVideo(true);
    EXPECT_EQ(platform::PlayerPrefs::GetString("TryWeaponString", "null"), "Grenade");
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), grenades + TryWeaponPlane::kGrenadeGift);
    EXPECT_TRUE(s.hadGotTryWeapon);
    EXPECT_FALSE(Shown("Button_WatchAds"));
    EXPECT_TRUE(Shown("Image_WeaponIcon"));
    EXPECT_TRUE(Shown("Text_GrenadeNum"));
    ASSERT_TRUE(Shown("Text_Congratulations"));
    EXPECT_FLOAT_EQ(Find("Text_Congratulations")->transform().localScale().x, 3);
    plane.OnClickWatchAds();
    EXPECT_TRUE(ads->pending.empty()) << "granted once per screen";
    Steps(50);
    EXPECT_FLOAT_EQ(Find("Text_Congratulations")->transform().localScale().x, 1);

    // No video now: the double-coins button follows, the granted offer stays.
    ads->loaded = false;
    Steps(40);
    EXPECT_FALSE(Shown("Button_DoubleReward"));
    EXPECT_TRUE(Shown("TryWeaponPlane"));
}

// A weapon already granted (the key set since the mission began) is shown as granted.
TEST_F(SettlementTest, AGrantedWeaponShowsAsGranted) {
    Open(1);
    WithAds();
    ArchiveData::GetInstance().SetPlayerTryWeaponName("Grenade");
    Push();
    Steps(10);
    EXPECT_TRUE(Shown("Image_WeaponIcon"));
    EXPECT_FALSE(Shown("Button_WatchAds"));
}

// The banner once per window, hidden when the window goes and for the shop; the three ways out.
TEST_F(SettlementTest, BannerShopAndTheWaysBack) {
    Open(4);
    WithAds();
    Settlement& s = Push();
    s.SetGameEndValue(true, 500, 1, 0);
    s.SetGameEndValue(true, 500, 1, 0);
    EXPECT_EQ(ads->bannerShown, 1);
    const int hidden = ads->bannerHidden;
    {
        testing_support::LogCatcher quiet; // the shop's window may not be built yet
        Find<platform::Button>("Button_Upgrade")->Press();
    }
    EXPECT_EQ(ads->bannerHidden, hidden + 1);
    EXPECT_EQ(UIGameController::GetInstance()->windowStack.back(), UIType::ShopPlane);

    struct Way {
        const char* button;
        bool next, retry;
    } const ways[] = {{"Button_Next", true, false}, {"Button_Replay", false, true}, {"Button_Left", false, false}};
    for (const Way& way : ways) {
        Open(4);
        Settlement& again = Push();
        again.SetGameEndValue(std::string(way.button) != "Button_Replay", 500, 0, 0);
        LoadingOnces::Instance->isToNextLevel = LoadingOnces::Instance->isRetryCurrentLevel = false;
        Find<platform::Button>(way.button)->Press();
        Steps(2);
        EXPECT_EQ(host->engine().scenes().activeSceneName(), "Start") << way.button;
        EXPECT_EQ(LoadingOnces::Instance->isToNextLevel, way.next) << way.button;
        EXPECT_EQ(LoadingOnces::Instance->isRetryCurrentLevel, way.retry) << way.button;
        EXPECT_TRUE(LoadingOnces::Instance->isShowAdsFromSettlement);
    }
}

} // namespace
