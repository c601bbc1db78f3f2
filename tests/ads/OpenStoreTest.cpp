// Store addresses: identifiers and campaign values are URL-encoded, so a package id from title
// data stays one parameter, and the page goes through the device.

#include <gtest/gtest.h>

#include "ads/OpenStore.h"
#include "core/config/GameConfig.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "support/TempFolder.h"

using namespace game;

namespace {

TEST(OpenStoreTest, EscapingKeepsOnlyUnreservedCharacters) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"My Body", "My%20Body"},
        {"a+b", "a%2Bb"},
        {"com.example-game_2~", "com.example-game_2~"},
        {"x&id=evil#frag", "x%26id%3Devil%23frag"},
        {"日", "%E6%97%A5"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeUrl(c.text), c.escaped) << c.text;
}

TEST(OpenStoreTest, ProductPagesCarryTheEncodedIdAndTheCampaign) {
    EXPECT_EQ(OpenStore::ProductPageUrl("com.maker.tanks"), GameConfig::storeProductUrl + "com.maker.tanks");
    EXPECT_EQ(OpenStore::ProductPageUrl("a&b=c"), GameConfig::storeProductUrl + "a%26b%3Dc");
    const std::string own = GameConfig::packageName;
    EXPECT_EQ(OpenStore::ProductPageUrl("com.maker.tanks", "Common"),
              GameConfig::storeProductUrl + "com.maker.tanks&referrer=utm_source%3D" + own +
                  "%26utm_medium%3DCommon%26utm_campaign%3D" + own);
    EXPECT_EQ(OpenStore::GameCompanyUrl(), GameConfig::publisherSearchUrl + EscapeUrl(GameConfig::publisherName));
}

TEST(OpenStoreTest, PagesOpenThroughTheDevice) {
    testing_support::TempFolder folder;
    platform::Engine engine;
    platform::Device device(folder.root(), "English", "Test");
    engine.Get<platform::Services>().device = &device;
    OpenStore::OpenProductPage("com.maker.tanks");
    OpenStore::OpenGameCompany();
    EXPECT_EQ(device.TakeOpenedUrls(),
              (std::vector<std::string>{OpenStore::ProductPageUrl("com.maker.tanks"), OpenStore::GameCompanyUrl()}));
}

} // namespace
