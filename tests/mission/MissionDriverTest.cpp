// Missions played through the headless driver, as a script would: the level rules as `print
// mission` shows them, the batches, and a player who does nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

class MissionDriverTest : public ::testing::Test {
protected:
    std::string Args(const std::string& scene, int level) const {
        // Offline: the soldiers' seeded draws are the mission's alone.
        return "--home '" + (work.root() / "home").string() + "' --backend offline --scene " + scene +
               " --map ChooseMapBtn1 --level " + std::to_string(level);
    }
    // The JSON objects the script printed, one a line.
    static std::vector<nlohmann::json> Printed(const std::string& out) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.front() == '{') lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    testing_support::TempFolder work;
};

TEST_F(MissionDriverTest, PrintMissionHoldsEveryKeyInOrder) {
    const auto run = RunDriver("wait 0.1\nprint mission\n", Args("MissionTest", 1), work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"state\":\"Gaming\",\"result\":\"None\",\"level\":1,\"enemiesCount\":2,\"eachPerEnemy\":3,"
              "\"enemyHealth\":6,\"alive\":0,\"spawned\":0,\"deaths\":0,\"kills\":0,\"headshots\":0,\"timeLeft\":600,"
              "\"health\":100,\"weapon\":\"Glock\",\"ammo\":17,\"clip\":51}\n");
}

struct LevelScript {
    int level;
    bool lowEnemyNum;
    int enemies;
    int health;
    int batch;
};

void PrintTo(const LevelScript& c, std::ostream* os) {
    *os << "level " << c.level << (c.lowEnemyNum ? " with few enemies" : "") << ": " << c.enemies
        << " enemies of health " << c.health << ", " << c.batch << " at once";
}

class MissionLevelScriptTest : public MissionDriverTest, public ::testing::WithParamInterface<LevelScript> {};

TEST_P(MissionLevelScriptTest, TheFirstBatchFollowsTheLevel) {
    const LevelScript& c = GetParam();
    std::string script;
    if (c.lowEnemyNum) script += "set pref IsLowEnemyNum int 1\n";
    script += "wait 1.9\nprint mission\nwait 0.2\nprint mission\n";
    const auto run = RunDriver(script, Args("MissionTest", c.level), work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto printed = Printed(run.out);
    ASSERT_EQ(printed.size(), 2u) << run.out;
    for (const auto& m : printed) {
        EXPECT_EQ(m["level"], c.level);
        EXPECT_EQ(m["enemiesCount"], c.enemies);
        EXPECT_EQ(m["enemyHealth"], c.health);
        EXPECT_EQ(m["eachPerEnemy"], c.batch);
    }
    EXPECT_EQ(printed[0]["spawned"], 0) << "nothing before 2 s";
    EXPECT_EQ(printed[1]["alive"], std::min(c.batch, c.enemies));
    EXPECT_EQ(printed[1]["spawned"], std::min(c.batch, c.enemies));
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionLevelScriptTest,
                         ::testing::Values(LevelScript{1, false, 2, 6, 3}, LevelScript{5, false, 7, 14, 3},
                                           LevelScript{12, false, 12, 16, 5}, LevelScript{12, true, 12, 16, 3}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + (info.param.lowEnemyNum ? "Low" : "");
                         });

// Level 5 on the test arena: 7 soldiers of 14, never more than 3 alive, and a player who does
// nothing is found and shot.
TEST_F(MissionDriverTest, AtLevel5NoMoreThanThreeAreAliveAtOnce) {
    std::string script = "wait 2.1\n";
    for (int i = 0; i < 10; ++i) script += "print mission\nwait 1\n";
    const auto run = RunDriver(script, Args("MissionTest", 5), work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& m : Printed(run.out)) {
        EXPECT_EQ(m["enemiesCount"], 7);
        EXPECT_EQ(m["enemyHealth"], 14);
        EXPECT_EQ(m["alive"], 3);
    }
}

struct IdleCase {
    const char* scene;
    int latestDeath; // game seconds by which the player is dead at the latest
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.scene << ", dead within " << c.latestDeath << " s"; }

class IdlePlayerTest : public MissionDriverTest, public ::testing::WithParamInterface<IdleCase> {};

// Level 20: soldiers find a player who neither moves nor fires and shoot them dead; the mission
// fails with most of the clock left, and the result window opens 2 s later.
TEST_P(IdlePlayerTest, APlayerWhoDoesNothingIsShotDeadLongBeforeTheClockRunsOut) {
    const IdleCase& c = GetParam();
    const std::string script = "until state GameEnd " + std::to_string(c.latestDeath) +
                               "\nprint mission\nexpect mission ~ \"\\\"result\\\":\\\"Fail\\\"\"\n"
                               "until window Settlement 2.1\n";
    const auto run = RunDriver(script, Args(c.scene, 20), work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const auto printed = Printed(run.out);
    ASSERT_EQ(printed.size(), 1u);
    const auto& m = printed[0];
    EXPECT_EQ(m["state"], "GameEnd");
    EXPECT_EQ(m["result"], "Fail");
    EXPECT_EQ(m["health"], 0);
    EXPECT_EQ(m["kills"], 0);
    EXPECT_GT(m["timeLeft"].get<int>(), 600 - c.latestDeath);
}

INSTANTIATE_TEST_SUITE_P(Scenes, IdlePlayerTest,
                         ::testing::Values(IdleCase{"MissionTest", 60}, IdleCase{"Scene1", 300}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(MissionDriverTest, MissionQueriesOutsideAMissionAreScriptErrors) {
    auto run = RunDriver("print mission\n", "--home '" + (work.root() / "home").string() + "' --scene Start",
                         work.root() / "menu");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no mission"), std::string::npos) << run.err;
    run = RunDriver("until state Winning 1\n", Args("MissionTest", 1), work.root() / "bad");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("until state"), std::string::npos) << run.err;
    run = RunDriver("until state GameEnd 1\n", Args("MissionTest", 1), work.root() / "timeout");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("timed out"), std::string::npos) << run.err;
}

} // namespace
