#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/resources/Sprite.h"
#include "platform/resources/Texture.h"
#include "support/TestEngine.h"

using game::GameUtility;

namespace {

TEST(GameUtilityTest, SecondToMinute) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {75, "01:15"}, {600, "10:00"}, {3599, "59:59"}, {3600, "60:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameUtility::SecondToMinute(seconds), text) << seconds;
}

TEST(GameUtilityTest, FindDeepChildPrefersADirectChildThenTheEarlierBranch) {
    testing_support::TempFolder data;
    platform::Engine engine(platform::Engine::Options{data.root(), 1});
    auto* root = engine.CreateGameObject("Root");
    auto* a = engine.CreateGameObject("A", &root->transform());
    auto* deepX = engine.CreateGameObject("X", &engine.CreateGameObject("A1", &a->transform())->transform());
    auto* b = engine.CreateGameObject("B", &root->transform());
    auto* nearY = engine.CreateGameObject("Y", &b->transform());
    auto* deepY = engine.CreateGameObject("Y", &engine.CreateGameObject("A2", &a->transform())->transform());
    auto* directX = engine.CreateGameObject("X", &root->transform());
    (void)deepX;
    EXPECT_EQ(GameUtility::FindDeepChild(root->transform(), "X"), &directX->transform());
    EXPECT_EQ(GameUtility::FindDeepChild(root->transform(), "Y"), &deepY->transform()); // earlier branch wins
    EXPECT_EQ(GameUtility::FindDeepChild(root->transform(), "B/Y"), &nearY->transform());
    EXPECT_EQ(GameUtility::FindDeepChild(root->transform(), "Z"), nullptr);
    EXPECT_EQ(GameUtility::FindDeepChild<platform::Camera>(root->transform(), "X"), nullptr);
}

TEST(GameUtilityTest, TimeStampsConvertBothWays) {
    for (long long n : {0LL, 1LL, 1700000000LL, 2147483647LL}) {
        EXPECT_EQ(GameUtility::ConvertDateTimeInt(GameUtility::TimeStampToDateTime(n)), n);
    }
    EXPECT_EQ(GameUtility::ConvertDateTimeInt({12.9}), 12); // truncated
}

TEST(GameUtilityTest, TextureToSpriteDropsAlphaAndPivotsAtTheCorner) {
    platform::Texture picture(2, 1, {10, 20, 30, 0, 40, 50, 60, 128}, "p");
    auto sprite = GameUtility::TextureToSprite(picture);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->width(), 2);
    EXPECT_EQ(sprite->texture()->pixels(), (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
    EXPECT_EQ(sprite->pivot().x, 0);
    EXPECT_EQ(sprite->pivot().y, 0);
}

} // namespace
