#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "core/boot/LoadingGame.h"
#include "core/config/GameConst.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIWindowManager.h"
#include "core/util/GameUtility.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

using namespace game;

namespace {

// The menu scene of the shipped data, with a tiny mission scene to load.
class LoadingGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConst::ResetInstance();
        UIWindowManager::GetInstance().allWindowDic.clear();
        host::HostOptions o;
        o.home = home.root();
        o.language = "English";
        o.operatingSystem = "Linux";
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
    LoadingGame* loading = Push();
    auto* utility = GameUtility::GetInstance();
    ASSERT_NE(utility, nullptr);
    const double start = host->engine().time().time;
    utility->StartCoroutine(loading->LoadScene("Splash"));
    int frames = 0;
    while (host->engine().scenes().activeSceneName() == "Start" && frames < 300) {
        host->Step();
        ++frames;
    }
    EXPECT_EQ(host->engine().scenes().activeSceneName(), "Splash");
    // A few frames to read the scene, then 0.1 s.
    EXPECT_LT(host->engine().time().time - start, 0.3);
    EXPECT_GT(host->engine().time().time - start, 0.1);
}

} // namespace
