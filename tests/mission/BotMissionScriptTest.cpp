#include <gtest/gtest.h>

#include <string>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

class BotMissionScriptTest : public ::testing::Test {
protected:
    std::string Args(const std::string& scene = "Scene1", int level = 5, int seed = 1) const {
        return "--home '" + (work.root() / "home").string() + "' --scene " + scene + " --level " +
               std::to_string(level) + " --seed " + std::to_string(seed);
    }
    testing_support::TempFolder work;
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

struct BotCase {
    const char* scene;
    int level;
    int seed = 1;
};

void PrintTo(const BotCase& c, std::ostream* os) { *os << c.scene << " level " << c.level; }

class BotEveryMapTest : public BotMissionScriptTest, public ::testing::WithParamInterface<BotCase> {};

// A first start: the player holds the pistol; the bot takes the scoped rifle from the weapon
// choice (which the next mission then starts with) and wins before the clock runs out.
TEST_P(BotEveryMapTest, TheBotWinsWithHeadshots) {
    const BotCase& c = GetParam();
    const std::string script = R"(step 2
expect text Text_WeaponName "Glock"
bot on head
until state GameEnd 600
bot off
expect mission ~ "\"result\":\"Win\""
expect pref LastUsedWeaponDisplayName "AWM"
)";
    const auto run = RunDriver(script, Args(c.scene, c.level, c.seed), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Maps, BotEveryMapTest,
                         ::testing::Values(BotCase{"Scene1", 1}, BotCase{"Scene1", 10}, BotCase{"Scene1", 20},
                                           BotCase{"Scene1", 40}, BotCase{"Scene2", 1}, BotCase{"Scene2", 10},
                                           BotCase{"Scene2", 20}, BotCase{"Scene2", 40}, BotCase{"Scene3", 1},
                                           BotCase{"Scene3", 10}, BotCase{"Scene3", 20}, BotCase{"Scene3", 40},
                                           BotCase{"Scene4", 1}, BotCase{"Scene4", 10}, BotCase{"Scene4", 20},
                                           BotCase{"Scene4", 40},
                                           // Other seeds, other fights: a soldier that heard a shot
                                           // from a roof corner, a marksman far off through the scope.
                                           BotCase{"Scene2", 10, 3}, BotCase{"Scene2", 10, 6}, BotCase{"Scene3", 10, 9},
                                           BotCase{"Scene4", 10, 5}),
                         [](const auto& info) {
                             const BotCase& c = info.param;
                             return std::string(c.scene) + "Level" + std::to_string(c.level) +
                                    (c.seed == 1 ? "" : "Seed" + std::to_string(c.seed));
                         });

class BotMissesTest : public BotMissionScriptTest, public ::testing::WithParamInterface<const char*> {};

// Shots aimed deliberately wide kill nobody, and the mission is lost (shot dead, or out of time).
TEST_P(BotMissesTest, TheBotThatMissesLoses) {
    const std::string script = R"(bot on miss
until state GameEnd 601
bot off
expect mission ~ "\"result\":\"Fail\""
expect mission ~ "\"kills\":0,"
)";
    const auto run = RunDriver(script, Args(GetParam(), 1), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Maps, BotMissesTest, ::testing::Values("Scene1", "Scene2", "Scene3", "Scene4"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
