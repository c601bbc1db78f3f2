#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "app/host/GameHost.h"
#include "core/boot/LoadingGame.h"
#include "core/config/GameConst.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIWindowManager.h"
#include "core/util/GameUtility.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/BannerAds.h"
#include "support/TestEngine.h"

using namespace game;
using testing_support::BannerAds;

namespace {

// The menu scene of the shipped data, with a tiny mission scene to load. The ad network is off
// unless a test asks for it, so no banner comes in while a test runs.
class LoadingGameTest : public ::testing::Test {
protected:
    void SetUp() override { Boot("none"); }
    void TearDown() override { AdCoordinator::instance.reset(); }
    void Boot(const std::string& ads) {
        GameConst::ResetInstance();
        UIWindowManager::GetInstance().allWindowDic.clear();
        host::HostOptions o;
        o.home = home.root();
        o.language = "English";
        o.operatingSystem = "Linux";
        o.ads = ads;
        host.reset(); // one game at a time
        host = std::make_unique<host::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        for (int i = 0; i < 60 && host->engine().scenes().activeSceneName() != "Start"; ++i) host->Step();
        ASSERT_EQ(host->engine().scenes().activeSceneName(), "Start");
        menu = UIMainController::GetInstance();
    }
    LoadingGame* Push() {
        menu->Push(UIType::Loading);
        return dynamic_cast<LoadingGame*>(UIWindowManager::GetInstance().GetWindow(UIType::Loading));
    }
    // A coordinator that counts the banner calls, in place of the persistent root's one.
    BannerAds* CountingAds(bool loaded) {
        BannerAds* ads = host->engine().CreateGameObject("Ads")->AddComponent<BannerAds>();
        ads->loaded = loaded;
        return ads;
    }
    // Loads the tiny scene through the window; the bar's fill at each frame until it switched,
    // and the seconds that took.
    struct Load {
        std::vector<float> bar;
        double seconds = 0;
    };
    Load LoadThrough(LoadingGame& loading) {
        Load load;
        const double start = host->engine().time().time;
        GameUtility::GetInstance()->StartCoroutine(loading.LoadScene("Splash"));
        platform::Image* bar = loading.image_SliderContent.get();
        for (int frames = 0; host->engine().scenes().activeSceneName() == "Start" && frames < 600; ++frames) {
            host->Step();
            if (host->engine().scenes().activeSceneName() == "Start") load.bar.push_back(bar->fillAmount());
        }
        EXPECT_EQ(host->engine().scenes().activeSceneName(), "Splash");
        load.seconds = host->engine().time().time - start;
        return load;
    }
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    UIMainController* menu = nullptr;
};

TEST_F(LoadingGameTest, ShowsATipAndTheBigPictureWithoutABanner) {
    LoadingGame* loading = Push();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->image_BigBg->gameObject().activeSelf());
    EXPECT_EQ(loading->tipsTxt->text.rfind("Tips:", 0), 0u) << loading->tipsTxt->text;
    EXPECT_FALSE(loading->isShowBanner);
}

TEST_F(LoadingGameTest, ShowingItRunsTheAllWeaponsStep) {
    EXPECT_EQ(host->store().Describe("isAddGre"), "absent");
    Push();
    EXPECT_EQ(host->store().Describe("isAddGre"), "1");
    EXPECT_EQ(host->store().Describe("CsShootGrenadeNum"), "1001"); // the one-time grant on the default 1
}

TEST_F(LoadingGameTest, ShortTipsAreNotShown) {
    auto tiny = std::make_shared<TipsMessage>(TipsMessage{"短", "短", "abc", "短", "abc"});
    GameConst::ResetInstance();
    GameConst::GetInstance().AddTipsMessage(tiny);
    LoadingGame* loading = Push();
    EXPECT_EQ(loading->tipsTxt->text, "");
}

TEST_F(LoadingGameTest, WithoutABannerTheSceneSwitchesRightAfterLoadingPlusATenth) {
    // No banner: the coordinator has none loaded, or there is no coordinator at all.
    for (const bool coordinator : {true, false}) {
        SCOPED_TRACE(coordinator ? "a coordinator without a banner" : "no coordinator");
        Boot("none");
        BannerAds* ads = coordinator ? CountingAds(false) : nullptr;
        if (!coordinator) AdCoordinator::instance.reset();
        LoadingGame* loading = Push();
        ASSERT_NE(loading, nullptr);
        EXPECT_FALSE(loading->isBannerReady_IronSource_Rectangle);
        EXPECT_FALSE(loading->isShowBanner);
        EXPECT_TRUE(loading->image_BigBg->gameObject().activeSelf());
        const Load load = LoadThrough(*loading);
        // A few frames to read the scene, then 0.1 s.
        EXPECT_LT(load.seconds, 0.3);
        EXPECT_GT(load.seconds, 0.1);
        if (ads) {
            EXPECT_EQ(ads->shown, 0);
            EXPECT_EQ(ads->hidden, 0); // nothing shown, so nothing to hide as the scene goes
        }
    }
}

TEST_F(LoadingGameTest, ABannerReadyIsShownInsteadOfTheBigPictureForAtLeastFiveSeconds) {
    BannerAds* ads = CountingAds(true);
    LoadingGame* loading = Push();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isBannerReady_IronSource_Rectangle);
    EXPECT_TRUE(loading->isShowBanner);
    EXPECT_EQ(ads->shown, 1);
    EXPECT_FALSE(loading->image_BigBg->gameObject().activeSelf());

    const Load load = LoadThrough(*loading);
    EXPECT_GE(load.seconds, 5.0);
    EXPECT_LT(load.seconds, 5.3); // the five seconds, a frame and the tenth before the switch
    // The scene loads at once, yet the bar grows with the time shown: at 2.5 s it is near half.
    ASSERT_GT(load.bar.size(), 200u);
    EXPECT_TRUE(std::is_sorted(load.bar.begin(), load.bar.end()));
    EXPECT_NEAR(load.bar[150], 0.9f * 151 / 300, 0.05f);
    // The window went with the menu scene: both banner kinds are hidden.
    EXPECT_EQ(ads->hidden, 1);
    EXPECT_EQ(ads->rectangleHidden, 1);
}

TEST_F(LoadingGameTest, LeavingItsLayerHidesBothBanners) {
    BannerAds* ads = CountingAds(true);
    Push();
    menu->Pop();
    EXPECT_EQ(ads->hidden, 1);
    EXPECT_EQ(ads->rectangleHidden, 1);
}

TEST_F(LoadingGameTest, TheSimulatedNetworksBannerIsOnWhileLoadingAndGoneInTheMission) {
    Boot(""); // the shipped settings: a banner loads a second after start
    for (int i = 0; i < 180 && !AdCoordinator::GetInstance()->isBannerLoaded; ++i) host->Step();
    ASSERT_TRUE(AdCoordinator::GetInstance()->isBannerLoaded);
    LoadingGame* loading = Push();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(host->ads()->mediationBannerShown());
    const Load load = LoadThrough(*loading);
    EXPECT_GE(load.seconds, 5.0);
    EXPECT_FALSE(host->ads()->mediationBannerShown());
}

} // namespace
