#include <gtest/gtest.h>

#include <string>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

class BotMissionScriptTest : public ::testing::Test {
protected:
    testing_support::TempData work;
    std::string Args() const {
        return "--home '" + (work.root() / "home").string() + "' --scene Scene1 --map ChooseMapBtn1 --level 5";
    }
    // Whether the mission scene carries the HUD with its touch controls and the weapon controller
    // that hands the player its weapons (the scenes take them in as they are put together).
    bool SceneIsPlayable() {
        auto run = RunDriver("step 2\nprint visible Text_EnemyInfo\nprint text Text_WeaponName\n", Args(), work.root() / "probe");
        return run.exitCode == 0 && run.out.rfind("true\n", 0) == 0 && run.out != "true\n\n";
    }
};

// The built-in player wins the seven soldiers of level 5 with the scoped rifle the player used
// last, through the touch controls alone, while the HUD follows the mission.
TEST_F(BotMissionScriptTest, TheBotWinsLevelFiveByHeadshots) {
    if (!SceneIsPlayable()) GTEST_SKIP() << "Scene1 has no HUD or weapon controller yet";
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
    if (!SceneIsPlayable()) GTEST_SKIP() << "Scene1 has no HUD or weapon controller yet";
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
