// The rate-us actions: the store page of the game's own package, and the mail to the support
// address of the settings, every part escaped with blanks as %20.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/OpenStore.h"
#include "ads/rate/RateManager.h"
#include "core/config/GameConfig.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "support/LogCatcher.h"
#include "support/TempFolder.h"

using namespace game;

namespace {

// The settings' address, put back after each test.
class RateManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Get<platform::Services>().device = &device; }
    void TearDown() override { GameConfig::emailUrl = savedEmail; }

    testing_support::TempFolder folder;
    platform::Engine engine;
    platform::Device device{folder.root(), "English", "Test"};
    const std::string savedEmail = GameConfig::emailUrl;
};

TEST_F(RateManagerTest, BelowFourStarsTheAnswerIsAMail) {
    const RateManager& rate = RateManager::GetInstance();
    for (int stars = 0; stars <= 5; ++stars) EXPECT_EQ(rate.ChceckIsNeedSendEmail(stars), stars < 4) << stars;
}

TEST_F(RateManagerTest, TheSupportAddressIsTheSettingWithoutItsScheme) {
    const struct {
        const char* setting;
        const char* address;
    } cases[] = {
        {"mailto:support@longshot-games.example", "support@longshot-games.example"},
        {"MailTo:help@maker.example", "help@maker.example"},
        {"help@maker.example", "help@maker.example"},
        {"  mailto: help@maker.example \n", "help@maker.example"},
        {"mailto:", ""},
    };
    for (const auto& c : cases) {
        GameConfig::emailUrl = c.setting;
        EXPECT_EQ(RateManager::SupportAddress(), c.address) << c.setting;
    }
}

// Blanks come out as %20, never "+": a mail program shows a "+" as it is. A "+" of the text
// itself stays a plus sign after decoding.
TEST_F(RateManagerTest, TheMailCarriesEscapedPartsWithBlanksAsPercentTwenty) {
    EXPECT_EQ(RateManager::MyEscapeURL("My Body"), "My%20Body");
    EXPECT_EQ(RateManager::MyEscapeURL("1+1 = 2?&x"), "1%2B1%20%3D%202%3F%26x");
    GameConfig::emailUrl = "mailto:support@longshot-games.example";
    EXPECT_EQ(RateManager::EmailUrl("My Body"),
              "mailto:support%40longshot-games.example?subject=My%20Subject&body=My%20Body");
}

TEST_F(RateManagerTest, TheMailAndTheStorePageOpenThroughTheDevice) {
    GameConfig::emailUrl = "mailto:support@longshot-games.example";
    testing_support::LogCatcher log;
    RateManager::GetInstance().SendEmail("My Body");
    RateManager::GetInstance().RateGame();
    EXPECT_EQ(device.TakeOpenedUrls(), (std::vector<std::string>{RateManager::EmailUrl("My Body"),
                                                                 OpenStore::ProductPageUrl(GameConfig::packageName)}));
    EXPECT_TRUE(log.Has("url to open : " + RateManager::EmailUrl("My Body")));
    EXPECT_EQ(OpenStore::ProductPageUrl(GameConfig::packageName),
              GameConfig::storeProductUrl + GameConfig::packageName);
}

// A settings file without an address: nothing half-addressed is opened, and the log says why.
TEST_F(RateManagerTest, NoAddressOpensNothingAndSaysSo) {
    GameConfig::emailUrl = "mailto:";
    testing_support::LogCatcher log;
    RateManager::GetInstance().SendEmail("My Body");
    EXPECT_TRUE(device.TakeOpenedUrls().empty());
    EXPECT_TRUE(log.HasError("no support e-mail address", "emailUrl")) << log.ErrorText();
}

} // namespace
