#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConst.h"
#include "core/notifications/NotificationInfo.h"
#include "platform/engine/Application.h"
#include "platform/localization/Localization.h"
#include "support/TestEngine.h"

using host::GameHost;
using host::HostOptions;

namespace {

// A game on the shipped data with its own player folder.
struct Game {
    testing_support::TempFolder home;
    std::unique_ptr<GameHost> host;

    explicit Game(std::string language = "English", std::string os = "Linux 6.1.0 (Debian GNU/Linux 12)") {
        Launch(std::move(language), std::move(os));
    }
    void Launch(std::string language, std::string os) {
        host.reset();
        game::GameConst::ResetInstance();
        game::NotificationInfo::ResetInstance();
        HostOptions o;
        o.home = home.root();
        o.language = std::move(language);
        o.operatingSystem = std::move(os);
        o.clock = 1'700'000'000;
        host = std::make_unique<GameHost>(o);
        EXPECT_TRUE(host->Boot());
    }
    void RunUntilStart() {
        for (int i = 0; i < 600 && host->engine().scenes().activeSceneName() != "Start"; ++i) host->Step();
    }
    platform::PreferenceStore& store() { return host->store(); }
};

TEST(BootTest, ReachesStartHalfASecondAfterTheRootsFirstFrame) {
    Game g;
    EXPECT_EQ(g.host->engine().scenes().activeSceneName(), "Splash");
    ASSERT_TRUE(game::LoadingOnces::Instance);
    g.host->Step(); // the root's first frame
    const double firstFrame = g.host->engine().time().time;
    g.RunUntilStart();
    EXPECT_EQ(g.host->engine().scenes().activeSceneName(), "Start");
    EXPECT_NEAR(g.host->engine().time().time - firstFrame, 0.5, 1e-6);
    EXPECT_TRUE(game::LoadingOnces::Instance); // kept across the scene change
    EXPECT_EQ(g.host->engine().time().targetFrameRate, 60);
}

TEST(BootTest, DisplayLanguageFollowsTheDevice) {
    struct Case {
        const char* device;
        game::GameLanguage language;
        const char* localization;
    };
    const std::vector<Case> cases = {
        {"Chinese", game::GameLanguage::ChineseSimplified, "Chinese"},
        {"ChineseSimplified", game::GameLanguage::ChineseSimplified, "Chinese"},
        {"ChineseTraditional", game::GameLanguage::ChineseTraditional, "ChineseTraditional"},
        {"Japanese", game::GameLanguage::Japanese, "Japanese"},
        {"Portuguese", game::GameLanguage::Portuguese, "Portuguese"},
        {"Korean", game::GameLanguage::English, "English"},
        {"English", game::GameLanguage::English, "English"},
    };
    for (const Case& c : cases) {
        Game g(c.device);
        g.host->Step();
        EXPECT_EQ(game::LoadingOnces::Instance->currentGameLanguage, c.language) << c.device;
        EXPECT_EQ(g.host->engine().Get<platform::Localization>().currentLanguage(), c.localization) << c.device;
    }
}

TEST(BootTest, OperatingSystemDecidesQualityEnemiesSensitivityAndAi) {
    struct Case {
        const char* os;
        int quality;
        const char* lowEnemy;
        const char* sensitivity;
        const char* highAi;
    };
    const std::vector<Case> cases = {
        {"Android OS 8.0.0 / API-26 (OPR6.170623.013)", 1, "1", "absent", "1"},
        {"Android OS 6.0 / API-23 (MRA58K)", 2, "absent", "0.3", "absent"},
        {"Android OS 5.0 / API-21 (LRX21)", 2, "absent", "0.3", "absent"},
        {"Linux 5", 2, "absent", "absent", "absent"},
        {"X-26", 2, "absent", "absent", "1"}, // too short after the "-" for the quality rule
        {"API-2", 2, "absent", "absent", "absent"},
    };
    for (const Case& c : cases) {
        Game g("English", c.os);
        g.host->Step();
        EXPECT_EQ(g.host->engine().Get<platform::Application>().qualityLevel, c.quality) << c.os;
        EXPECT_EQ(g.store().Describe("IsLowEnemyNum"), c.lowEnemy) << c.os;
        EXPECT_EQ(g.store().Describe("Sensivity"), c.sensitivity) << c.os;
        EXPECT_EQ(g.store().Describe("HighAIQuality"), c.highAi) << c.os;
        EXPECT_EQ(g.store().Describe("IsChangedSensivity"), "1") << c.os;
    }
}

TEST(BootTest, TheFirstRunRuleRunsOnce) {
    Game g("English", "Android OS 6.0 / API-23 (MRA58K)");
    g.host->Step();
    EXPECT_EQ(g.store().Describe("Sensivity"), "0.3");
    g.store().SetFloat("Sensivity", 0.7f);
    g.Launch("English", "Android OS 8.0.0 / API-26 (OPR6.170623.013)");
    g.host->Step();
    EXPECT_EQ(g.store().Describe("Sensivity"), "0.7");
    EXPECT_EQ(g.store().Describe("HighAIQuality"), "absent");
    EXPECT_EQ(g.store().Describe("IsLowEnemyNum"), "1"); // this one is checked at every boot
}

TEST(BootTest, RemindersAreReplacedAtEveryLaunch) {
    Game g("Japanese");
    g.RunUntilStart();
    auto pending = g.host->notifications().Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].title, " 毎日の報酬！ ");
    EXPECT_EQ(pending[0].delaySeconds, 86400);
    EXPECT_EQ(pending[1].title, " 無料運抽選！");
    EXPECT_EQ(pending[1].delaySeconds, 259200);
    EXPECT_EQ(pending[2].title, "  英雄戦士！  ");
    EXPECT_EQ(pending[2].delaySeconds, 432000);
    g.Launch("English", "Linux");
    g.RunUntilStart();
    pending = g.host->notifications().Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].title, " Daily Reward！ ");
}

TEST(BootTest, RatePromptEveryThirdFinishedMission) {
    Game g;
    g.host->Step();
    auto& root = *game::LoadingOnces::Instance;
    std::vector<bool> seen;
    for (int played = 1; played <= 6; ++played) {
        root.InGamePlayTimes = played;
        seen.push_back(root.IsCanShowRatePlane());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, true}));
    g.store().SetInt("RateUsOrNo", 1);
    root.InGamePlayTimes = 9;
    EXPECT_FALSE(root.IsCanShowRatePlane());
}

TEST(BootTest, TryParseIntReadsLikeThePlatformDoes) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const std::vector<Case> cases = {{"26", true, 26}, {" 2", true, 2}, {"2 ", true, 2},  {"-5", true, -5},
                                     {"2a", false, 0}, {"", false, 0},  {"  ", false, 0}, {"+", false, 0}};
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(game::TryParseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

} // namespace
