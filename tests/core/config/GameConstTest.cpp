#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/boot/GameLanguage.h"
#include "core/config/GameConst.h"
#include "core/config/LanguageText.h"
#include "core/resources/ResourceManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using game::GameConst;
using game::GameLanguage;

namespace {

class GameConstTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConst::ResetInstance();
        platform::PlayerPrefs::Install(&store);
    }
    void TearDown() override {
        platform::PlayerPrefs::Install(nullptr);
        GameConst::ResetInstance();
    }
    testing_support::TempFolder folder;
    platform::PreferenceStore store{folder.root() / "prefs.db"};
};

TEST_F(GameConstTest, SceneNameFollowsTheChosenMap) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"ChooseMapBtn1", "Scene1"},
                                                                    {"ChooseMapBtn2", "Scene2"},
                                                                    {"ChooseMapBtn3", "Scene3"},
                                                                    {"ChooseMapBtn4", "Scene4"},
                                                                    {"", "Scene1"},
                                                                    {"ChooseMapBtn5", "Scene1"}};
    for (const auto& [map, scene] : cases) {
        GameConst::GetInstance().currentMapName = map;
        EXPECT_EQ(GameConst::GetInstance().GetSceneName(), scene) << map;
    }
}

TEST_F(GameConstTest, MapLockRule) {
    struct Case {
        std::vector<int> levels; // maps 1..4
        int unlockOfMap5;
        int map;
        bool locked;
    };
    const std::vector<Case> cases = {
        {{40, 40, 40, 40}, 0, 3, false}, {{1, 1, 1, 1}, 0, 3, false},     {{1, 1, 1, 1}, 0, 4, false},
        {{20, 20, 20, 19}, 0, 5, true},  {{20, 20, 20, 20}, 0, 5, false}, {{1, 1, 1, 1}, 1, 5, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i)
            store.SetInt("ChooseMapBtn" + std::to_string(i + 1), c.levels[static_cast<size_t>(i)]);
        store.SetInt("IsCostMapss_ChooseMapBtn5", c.unlockOfMap5);
        EXPECT_EQ(GameConst::GetInstance().CheckIsLocked(c.map), c.locked) << "map " << c.map;
    }
    store.DeleteAll();
    EXPECT_EQ(GameConst::GetInstance().DownMapIndexUnlockLevelNum(1), 0);
    EXPECT_EQ(GameConst::GetInstance().DownMapIndexUnlockLevelNum(5), 4); // four maps never played read level 1
}

TEST_F(GameConstTest, TipsAreKeptByRecordAndWeaponsByFirstName) {
    auto tip = std::make_shared<game::TipsMessage>(game::TipsMessage{"a", "b", "c", "d", "e"});
    auto equal = std::make_shared<game::TipsMessage>(*tip);
    auto& gc = GameConst::GetInstance();
    gc.AddTipsMessage(tip);
    gc.AddTipsMessage(tip);
    gc.AddTipsMessage(equal);
    EXPECT_EQ(gc.ListTips().size(), 2u);
    gc.AddWeaponMessageDeci({"AK47", "first", "", "", "", ""});
    gc.AddWeaponMessageDeci({"AK47", "second", "", "", "", ""});
    EXPECT_EQ(gc.WeaponMessageDeci().at("AK47").chinese_Des, "first");
}

TEST_F(GameConstTest, LanguageColumns) {
    const game::TipsMessage t{"zh", "zh-tw", "en", "ja", "pt"};
    EXPECT_EQ(game::LanguageText(t, GameLanguage::ChineseSimplified), "zh");
    EXPECT_EQ(game::LanguageText(t, GameLanguage::ChineseTraditional), "zh-tw");
    EXPECT_EQ(game::LanguageText(t, GameLanguage::Japanese), "ja");
    EXPECT_EQ(game::LanguageText(t, GameLanguage::Portuguese), "pt");
    EXPECT_EQ(game::LanguageText(t, GameLanguage::English), "en");
    EXPECT_EQ(game::LanguageText(t, static_cast<GameLanguage>(9)), "en");
}

TEST_F(GameConstTest, TheShippedTablesLoadWithoutAProblem) {
    platform::Engine engine; // the project's data folder
    auto& rm = game::ResourceManager::GetInstance();
    EXPECT_EQ(rm.LoadWeaponMessageThings(), 0);
    EXPECT_EQ(rm.LoadTipesMessage(), 0);
    const auto& weapons = GameConst::GetInstance().WeaponMessageDeci();
    for (const char* name :
         {"Glock", "Deagle", "AK47", "M4A1", "SCAR", "Shotgun", "M249", "MG42", "AWM", "Barrett", "Knife", "Grenade"}) {
        ASSERT_TRUE(weapons.contains(name)) << name;
        const auto& w = weapons.at(name);
        for (const std::string* text :
             {&w.chinese_Des, &w.chinese_Des_Tra, &w.english_Des, &w.japanese_Des, &w.portuguese_Des}) {
            EXPECT_FALSE(text->empty()) << name;
        }
    }
    EXPECT_GE(GameConst::GetInstance().ListTips().size(), 12u);
    EXPECT_FALSE(GameConst::GetInstance().GetTipMessage().empty());
}

TEST_F(GameConstTest, ABrokenTableNamesTheFileAndTheElement) {
    folder.Write("data/Tips/Tips.json", R"({"tips": [
        {"chinese_Des": "a", "english_Des": "b", "chinese_Des_Tra": "c", "japanese_Des": "d", "portuguese_Des": "e"},
        {"chinese_Des": "a", "english_Des": 3, "chinese_Des_Tra": "c", "japanese_Des": "d", "portuguese_Des": "e"},
        {"chinese_Des": "a", "chinese_Des_Tra": "c", "japanese_Des": "d", "portuguese_Des": "e"}]})");
    platform::Engine engine(platform::Engine::Options{folder.root() / "data", 1});
    testing_support::LogCatcher log;
    EXPECT_EQ(game::ResourceManager::GetInstance().LoadTipesMessage(), 2);
    EXPECT_EQ(game::ResourceManager::GetInstance().LoadWeaponMessageThings(), 1);
    ASSERT_EQ(log.errors().size(), 3u);
    EXPECT_EQ(log.errors()[0], "text table \"Tips/Tips\", tips[1]: \"english_Des\" is not text");
    EXPECT_EQ(log.errors()[1], "text table \"Tips/Tips\", tips[2]: lacks \"english_Des\"");
    EXPECT_EQ(log.errors()[2], "text table \"WeaponDescription/WeaponDescription\" is missing");
    EXPECT_EQ(GameConst::GetInstance().ListTips().size(), 1u);
}

TEST_F(GameConstTest, ATableTheParserRefusesIsOneErrorNamingItAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const std::string tip = R"("chinese_Des": "a", "chinese_Des_Tra": "c", "japanese_Des": "d", "portuguese_Des": "e")";
    const std::vector<Case> cases = {
        {"huge number", R"({"tips": [{"english_Des": 1e400, )" + tip + "}]}", "number overflow"},
        {"deep entry",
         R"({"tips": [{"english_Des": )" + std::string(100000, '[') + std::string(100000, ']') + ", " + tip + "}]}",
         "nested deeper than 64 levels"},
        {"invalid UTF-8", "{\"tips\": [{\"english_Des\": \"\xff\", " + tip + "}]}", "UTF-8"},
        {"truncated", R"({"tips": [{"english_Des": "b", )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        folder.Write("data/Tips/Tips.json", c.text);
        platform::Engine engine(platform::Engine::Options{folder.root() / "data", 1});
        testing_support::LogCatcher log;
        EXPECT_EQ(game::ResourceManager::GetInstance().LoadTipesMessage(), 1) << c.name;
        ASSERT_EQ(log.errors().size(), 1u) << c.name;
        EXPECT_EQ(log.errors()[0].rfind("text table \"Tips/Tips\": ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.problem), std::string::npos) << log.errors()[0];
        EXPECT_TRUE(GameConst::GetInstance().ListTips().empty()) << c.name;
    }
}

} // namespace
