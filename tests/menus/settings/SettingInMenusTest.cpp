// The settings window of the menus, played by the driver's script language in process.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "app/host/GameHost.h"
#include "core/config/GraphicsQuality.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/ui/UIBaseWindow.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIWindowManager.h"
#include "core/util/GameUtility.h"
#include "menus/settings/Setting.h"
#include "platform/engine/Application.h"
#include "platform/resources/Sprite.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/BannerAds.h"
#include "support/LogCatcher.h"
#include "support/PlayInProcess.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using namespace game;

namespace {

using testing_support::BannerAds;

// Boots a game host on a temporary home folder, waits for the Start scene and pushes the settings
// window, so a test begins with that window open. Tests drive it with script lines through Play
// and read the outcome from the store, from the window's objects or from the sensitivity events
// collected in fired. Closing the window and pushing it again shows whether a setting comes back
// from the store.
class SettingInMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root()));
        ASSERT_TRUE(host->Boot());
        Play("until scene Start 10\n");
        ASSERT_NE(UIMainController::GetInstance(), nullptr);
        UIMainController::GetInstance()->Push(UIType::Setting);
        host->Step();
        // Listening starts after the window has opened, so events sent during that first opening
        // are not in fired.
        Events().AddEventListener(EventStringEnum::OnSensitivityValueChanged, this, &SettingInMenusTest::Sensitivity);
    }
    void TearDown() override {
        // The dispatcher knows this fixture as a listener, so the entry has to go before the
        // fixture is destroyed.
        Events().RemoveEventListener(EventStringEnum::OnSensitivityValueChanged, this,
                                     &SettingInMenusTest::Sensitivity);
    }
    static EventManager& Events() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
    void Sensitivity(float value) { fired.push_back(value); }
    void Play(const std::string& script) {
        const auto run = testing_support::PlayInProcess(*host, script);
        // A failed script is a non-fatal failure that carries the driver's error text; the test
        // goes on after it.
        EXPECT_TRUE(run.ok) << run.err;
    }

    // Declared before host and therefore destroyed after it: the folder still exists while the
    // host shuts down.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    std::vector<float> fired;
};

TEST_F(SettingInMenusTest, TheSliderFiresAtLeastTheFloorShowsPercentAndStoresWhatItHolds) {
    struct Case {
        float value;
        float fired;
        const char* shown;
        const char* stored;
    };
    // The event has a floor of 0.05 while label and store keep the raw value: 0.02 fires 0.05 but
    // shows 2 and stores 0.02. The label does not round up, as 0.999 shows 99. The cases 0.53 and
    // 0.59 guard the other side: as floats times 100 they come to about 52.999996 and 58.999996,
    // so a bare cast to int would show 52 and 58.
    const Case cases[] = {
        {0.02f, 0.05f, "2", "0.02"}, {0.999f, 0.999f, "99", "0.999"}, {0.0f, 0.05f, "0", "0"},
        {0.05f, 0.05f, "5", "0.05"}, {0.53f, 0.53f, "53", "0.53"},    {0.59f, 0.59f, "59", "0.59"},
        {1.0f, 1.0f, "100", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        fired.clear();
        Play("slide Slider_Sensivity " + std::to_string(c.value) + "\n" + "expect text Text_SetValue \"" + c.shown +
             "\"\n" + "expect pref Sensivity \"" + c.stored + "\"\n");
        // One slide sends exactly one event. The fatal check also keeps fired[0] from being read
        // on an empty vector.
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_FLOAT_EQ(fired[0], c.fired);
    }
}

TEST_F(SettingInMenusTest, TheSliderShowsTheStoredSensitivityWhenReopened) {
    Play("slide Slider_Sensivity 0.37\ntap Button_Close\n");
    UIMainController::GetInstance()->Push(UIType::Setting);
    host->Step();
    Play("expect text Text_SetValue \"37\"\n");
}

TEST_F(SettingInMenusTest, TheSwitchesStoreTheirSettingAndShowItWhenReopened) {
    struct Case {
        const char* button;
        const char* mark;
        const char* pref;
    };
    const Case cases[] = {
        {"Button_Music", "Checkmark_Music", "IsMusicOn"},
        {"Button_Sound", "Checkmark_Sound", "IsSoundOn"},
        {"Button_CrossHair", "Checkmark_CrossHair", "IsNeedCrossHair"},
        {"Button_AIQuality", "Checkmark_AIQuality", "HighAIQuality"},
    };
    // Gives the horizontal position of a switch's mark in the open window. A missing mark gives 0,
    // which is neither -26 nor 26, so the check after reopening fails too.
    auto markX = [](const char* mark) {
        auto* rect = GameUtility::FindDeepChild<platform::RectTransform>(
            UIWindowManager::GetInstance().GetWindow(UIType::Setting)->transform(), mark);
        EXPECT_NE(rect, nullptr) << mark;
        return rect ? rect->anchoredPosition().x : 0.0f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The starting side is read from the window, so the test does not depend on the defaults.
        // A mark at -26 means on: after the tap the store must hold "0" and the reopened window
        // must show the mark at 26.
        const bool wasOn = markX(c.mark) == -26.0f; // on: the mark sits left
        Play(std::string("tap ") + c.button + "\n" + "tap Button_Close\n");
        EXPECT_EQ(host->store().Describe(c.pref), wasOn ? "0" : "1");
        UIMainController::GetInstance()->Push(UIType::Setting);
        host->Step();
        EXPECT_EQ(markX(c.mark), wasOn ? 26.0f : -26.0f) << "the mark shows the new state";
    }
}

TEST_F(SettingInMenusTest, TheGraphicsQualityLightsTheChosenLevelStoresItAndShowsItWhenReopened) {
    const char* buttons[] = {"Button_QualityLow", "Button_QualityMedium", "Button_QualityHigh"};
    // Joins the names of all buttons that carry the lit sprite. Two lit buttons give a joined name
    // and none gives an empty string, so comparing with one name also proves that only one is lit.
    // The window is looked up on each call because the test closes and reopens it in between.
    auto lit = [&]() {
        std::string shown;
        auto* window = dynamic_cast<Setting*>(UIWindowManager::GetInstance().GetWindow(UIType::Setting));
        EXPECT_NE(window, nullptr);
        if (!window) return shown;
        for (const char* button : buttons) {
            auto* image = GameUtility::FindDeepChild<platform::Image>(window->transform(), button);
            EXPECT_NE(image, nullptr) << button;
            if (image && image->sprite && image->sprite == window->_onBgSprite) shown += button;
        }
        return shown;
    };
    // Nothing stored: the device's level is the one lit, and nothing is written for it.
    const int device = host->engine().Get<platform::Application>().qualityLevel;
    // The level is used as an index into the three buttons, so anything outside 0 to 2 has to stop
    // the test here.
    ASSERT_TRUE(device >= 0 && device <= 2);
    EXPECT_EQ(lit(), buttons[device]);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(kGraphicsQualityKey));
    // Each level differs from the one before it, so a tap that changes nothing is noticed from the
    // second round on.
    for (const int level : {2, 0, 1}) {
        SCOPED_TRACE(level);
        Play(std::string("tap ") + buttons[level] + "\n" + "tap Button_Close\n");
        EXPECT_EQ(host->store().Describe(kGraphicsQualityKey), std::to_string(level));
        UIMainController::GetInstance()->Push(UIType::Setting);
        host->Step();
        EXPECT_EQ(lit(), buttons[level]);
    }
}

TEST_F(SettingInMenusTest, TheMouseRowsShowAndStoreTheirSettingsWithinTheirRanges) {
    // The labels have a fixed form and the store does not: 2.5 is shown as "2.50" but stored as
    // "2.5".
    Play("expect text Text_MouseSensitivityValue \"1.00\"\n"
         "expect text Text_FieldOfViewValue \"60\"\n"
         "slide Slider_MouseSensitivity 2.5\n"
         "expect pref MouseSensitivity \"2.5\"\n"
         "expect text Text_MouseSensitivityValue \"2.50\"\n"
         "slide Slider_FieldOfView 85\n"
         "expect pref FieldOfView \"85\"\n"
         "expect text Text_FieldOfViewValue \"85\"\n"
         "slide Slider_FieldOfView 140\n" // the slider stops at its end
         "expect pref FieldOfView \"100\"\n"
         "tap Button_InvertY\n"
         "expect pref InvertY \"1\"\n"
         "tap Button_Close\n");
    EXPECT_TRUE(fired.empty()) << "the look sensitivity is not touched";
    // Reopened, the rows show what is stored, and opening changes nothing.
    platform::PlayerPrefs::SetFloat("MouseSensitivity", 0.35f);
    UIMainController::GetInstance()->Push(UIType::Setting);
    host->Step();
    // 0.35 was written while the window was closed, so the label can only have it from the store.
    // The field of view still has the 100 left by the slide to 140, and the tap turns the stored 1
    // of InvertY back to 0.
    Play("expect text Text_MouseSensitivityValue \"0.35\"\n"
         "expect text Text_FieldOfViewValue \"100\"\n"
         "expect pref MouseSensitivity \"0.35\"\n"
         "tap Button_InvertY\n"
         "expect pref InvertY \"0\"\n");
}

TEST_F(SettingInMenusTest, MoreGamesIsOfferedOnlyWhereItsWindowCanOpen) {
    // The expectation follows the resources: the button must be visible exactly when a prefab for
    // its window exists.
    const bool hasWindow = ResourceManager::GetInstance().GetWindowPrefab(UIType::MoreGame) != nullptr;
    Play(std::string("expect visible Button_MoreGame \"") + (hasWindow ? "true" : "false") + "\"\n" +
         "expect visible Button_QuitGame \"true\"\n" + "expect visible Button_Reload \"false\"\n" +
         "expect visible Button_BackMainIn \"false\"\n");
    if (!hasWindow) return;
    // Created just before the tap, so the error text checked below belongs to opening the window.
    testing_support::LogCatcher log;
    Play("tap Button_MoreGame\nexpect windows ~ \"popup=\\[MoreGame\\]\"\n");
    EXPECT_EQ(log.ErrorText(), "");
}

TEST_F(SettingInMenusTest, TheQuitWindowMakesRoomForALoadedBanner) {
    Play("tap Button_Close\n");
    // The round without a banner has to come first, since the Ads object is not removed once it
    // has been created.
    for (const bool withBanner : {false, true}) {
        SCOPED_TRACE(withBanner);
        BannerAds* ads = nullptr;
        if (withBanner) ads = host->engine().CreateGameObject("Ads")->AddComponent<BannerAds>();
        UIMainController::GetInstance()->HttpPush(UIType::QuitGame);
        host->Step();
        Play(std::string("expect visible Image_DownContent \"") + (withBanner ? "true" : "false") + "\"\n" +
             "expect visible Image_MiddleContent \"" + (withBanner ? "false" : "true") + "\"\n" +
             (withBanner ? "tap Button_DownContinuePlay\n" : "tap Button_ContinuePlay\n") +
             "expect windows \"main=[] popup=[] game=[]\"\n");
        if (ads) {
            // Checked after the continue button has closed the window, so one show and one hide
            // cover its whole life.
            EXPECT_EQ(ads->shown, 1);
            EXPECT_EQ(ads->hidden, 1) << "the banner goes with the window";
        }
    }
}

} // namespace
