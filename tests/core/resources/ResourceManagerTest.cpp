#include <gtest/gtest.h>

#include <string>

#include "core/resources/ResourceManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Sprite.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

using game::ResourceManager;

namespace {

// The catalogue over the shipped data.
class ResourceManagerTest : public ::testing::Test {
protected:
    ~ResourceManagerTest() override { ResourceManager::ResetInstance(); }
    bool fresh = (ResourceManager::ResetInstance(), true); // before rm binds to the instance
    platform::Engine engine;
    ResourceManager& rm = ResourceManager::GetInstance();
};

std::string NameOf(const game::SpriteRef& s) { return s ? s->name() : "(none)"; }

TEST_F(ResourceManagerTest, IconsByTheirNamingRules) {
    struct Case {
        game::SpriteRef sprite;
        std::string name;
    };
    const Case cases[] = {
        {rm.GetHeadSprite(0), "Unknown"},
        {rm.GetHeadSprite(-1), "Unknown"},
        {rm.GetHeadSprite(3), "HeadSprite3"},
        {rm.GetLeaderBoardRankIMg(7), "Rank3"},
        {rm.GetLeaderBoardRankIMg(0), "Rank1"},
        {rm.GetLeaderBoardRankIMg(2), "Rank2"},
        {rm.GetShopTypeSprite(game::WeaponType::Pistola), "Pistola"},
        {rm.GetSignInRewardIcon(game::SignInGiftType::Coin), "Coin"},
        {rm.GetLeaderBoardTitleImg(true), "HeadShot"},
        {rm.GetLeaderBoardTitleImg(false), "Kill"},
        {rm.GetPlayerCountryImg("JP"), "JP"},
        {rm.GetGrayBtnSprite(), "GraySprite"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameOf(c.sprite), c.name);
    EXPECT_EQ(rm.GetHeadSprite(999), nullptr);
    EXPECT_EQ(rm.GetPlayerCountryImg("XX"), nullptr);
}

TEST_F(ResourceManagerTest, FoldersInTheirOrder) {
    const auto heads = rm.GetHeadSprites();
    ASSERT_GE(heads.size(), 10u);
    EXPECT_EQ(heads[0]->name(), "HeadSprite1");
    EXPECT_EQ(heads[1]->name(), "HeadSprite10"); // ordinary text order
    const auto& codes = rm.GetCountryCodeList();
    EXPECT_GE(codes.size(), 20u);
    EXPECT_EQ(&rm.GetCountryCodeList(), &codes); // built once
    EXPECT_NE(std::find(codes.begin(), codes.end(), "US"), codes.end());
    const auto clips = rm.GetAllAudioClip();
    EXPECT_GE(clips.size(), 9u);
}

TEST_F(ResourceManagerTest, WindowsAndTemplates) {
    EXPECT_TRUE(rm.GetWindowPrefab(game::UIType::Setting));
    EXPECT_TRUE(rm.GetWindowPrefab(game::UIType::QuitGame));
    EXPECT_TRUE(rm.GetWindowPrefab(game::UIType::Loading));
    EXPECT_FALSE(rm.GetWindowPrefab(game::UIType::UnKnown));
    EXPECT_TRUE(rm.GetUIWindowPanelPrefab());
    EXPECT_TRUE(rm.GetTips());
}

TEST(ResourceManagerDuplicates, TwoFlagsOfOneNameGiveOneCode) {
    const testing_support::TempFolder folder;
    const auto& root = folder.root();
    std::filesystem::create_directories(root / "CountryCodeIcon");
    auto src = testing_support::DataFolder() / "CountryCodeIcon" / "US.png";
    std::filesystem::copy_file(src, root / "CountryCodeIcon" / "US.png");
    std::filesystem::copy_file(src, root / "CountryCodeIcon" / "US.jpg"); // the same item name twice
    std::filesystem::copy_file(src, root / "CountryCodeIcon" / "FR.png");
    platform::Engine engine(platform::Engine::Options{root, 1});
    ResourceManager::ResetInstance();
    EXPECT_EQ(ResourceManager::GetInstance().GetCountryCodeList(), (std::vector<std::string>{"FR", "US"}));
    ResourceManager::ResetInstance();
}

} // namespace
