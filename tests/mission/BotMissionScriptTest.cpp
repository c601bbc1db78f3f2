#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

class BotMissionScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Playable("")) {
            ComposeScene();
            dataArgs = " --data '" + (work.root() / "data").string() + "'";
            ASSERT_TRUE(Playable(dataArgs)) << "the composed Scene1 is not playable";
        }
    }
    std::string Args() const {
        return "--home '" + (work.root() / "home").string() + "' --scene Scene1 --map ChooseMapBtn1 --level 5" +
               dataArgs;
    }
    // Whether Scene1 shows the HUD and the player holds a weapon.
    bool Playable(const std::string& data) {
        const std::string args = "--home '" + (work.root() / "probe").string() + "' --scene Scene1" + data;
        auto run = RunDriver("step 2\nprint visible Text_EnemyInfo\nprint text Text_WeaponName\n", args,
                             work.root() / "probe");
        return run.exitCode == 0 && run.out.rfind("true\n", 0) == 0 && run.out != "true\n\n";
    }
    // Until the shipped mission scenes take them in: a copy of the data in which Scene1 holds
    // the weapon inventory, the weapon controller and the HUD (with its touch controls, in place
    // of the player's own) and the player carries the game's inventory.
    void ComposeScene() {
        namespace fs = std::filesystem;
        const fs::path data = work.root() / "data";
        fs::copy(LONGSHOT_DATA_DIR, data, fs::copy_options::recursive);
        const auto edit = [&](const std::string& file, auto change) {
            nlohmann::json j = nlohmann::json::parse(std::ifstream(data / file));
            change(j);
            std::ofstream(data / file) << j.dump(1);
        };
        edit("Scenes/Scene1.json", [](nlohmann::json& scene) {
            auto& objects = scene["objects"];
            objects.push_back({{"name", "WeaponManager"}, {"components", {{{"type", "WeaponManager"}}}}});
            objects.push_back({{"name", "WeaponHandleControl"}, {"components", {{{"type", "WeaponHandleControl"}}}}});
            objects.push_back(
                {{"name", "HUDCanvas"},
                 {"layer", 5},
                 {"components",
                  {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                   {{"type", "Canvas"}, {"sortingOrder", 20}},
                   {{"type", "CanvasScaler"},
                    {"uiScaleMode", "ScaleWithScreenSize"},
                    {"referenceResolution", {1334, 750}},
                    {"matchWidthOrHeight", 1}}}},
                 {"children", {{{"template", "UIInterface/GamePlane"}}}}});
        });
        edit("Game/Player/Player.json", [](nlohmann::json& player) {
            auto& children = player["children"];
            for (auto it = children.begin(); it != children.end();) {
                it = (*it).value("name", "") == "PlayerControls" ? children.erase(it) : it + 1;
            }
            for (auto& component : player["components"]) {
                if (component["type"] == "Inventory") component["type"] = "ZoomReload";
            }
        });
    }

    testing_support::TempData work;
    std::string dataArgs;
};

// The built-in player wins the seven soldiers of level 5 with the scoped rifle the player used
// last, through the touch controls alone, while the HUD follows the mission.
TEST_F(BotMissionScriptTest, TheBotWinsLevelFiveByHeadshots) {
    const std::string script = R"(set pref LastUsedWeaponDisplayName string AWM
step 2
expect mission ~ "\"state\":\"Gaming\""
expect text Text_EnemyInfo "7 / 7"
expect text Text_Time "10:00"
expect text Text_Health "100"
expect text Text_WeaponName "AWM"
expect text Text_Bullet "<size=26><color=yellow>5</color></size><size=22><color=ffffff>/20</color></size>"
until visible Button_Zoom 1
bot on head
until text Text_EnemyInfo "6 / 7" 60
expect text Text_Time ~ "^0[89]:[0-5][0-9]$"
expect mission ~ "\"kills\":1,"
until state GameEnd 120
bot off
expect mission ~ "\"result\":\"Win\""
expect mission ~ "\"kills\":7,\"headshots\":7,"
expect text Text_EnemyInfo "0 / 7"
)";
    auto run = RunDriver(script, Args(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Shots aimed deliberately wide kill nobody.
TEST_F(BotMissionScriptTest, ABotThatMissesKillsNobody) {
    const std::string script = R"(set pref LastUsedWeaponDisplayName string AWM
bot on miss
wait 30
bot off
expect mission ~ "\"kills\":0,"
expect mission ~ "\"state\":\"Gaming\""
)";
    auto run = RunDriver(script, Args(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

} // namespace
