// A mission's end on every map, played through the headless driver: the result window opens for
// a win and for a loss, pays the mission's coins into the store, keeps the map's level, and leads
// back to the menus, with nothing logged as an error on the way.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

namespace {

struct MapCase {
    const char* scene;
    const char* map;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.scene; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ErrorLines(const std::string& err) {
    std::string out;
    for (const std::string& line : Lines(err)) {
        if (line.rfind("error", 0) == 0) out += line + "\n";
    }
    return out;
}

class SettlementDriverTest : public ::testing::TestWithParam<MapCase> {
protected:
    std::string Args(int level) const {
        const MapCase& c = GetParam();
        return "--home '" + (work.root() / "home").string() + "' --scene " + c.scene + " --map " + c.map + " --level " +
               std::to_string(level);
    }
    testing_support::TempFolder work;
};

// The built-in player wins level 1: the coins of its kills and headshots are paid and counted
// up, level 2 of the map opens, and "Next" goes back to the start scene.
TEST_P(SettlementDriverTest, AWinPaysAndOpensTheNextLevel) {
    const std::string map = GetParam().map;
    const std::string script = "log on\nbot on head\nuntil state GameEnd 300\nuntil window Settlement 3\n"
                               "expect mission ~ \"\\\"result\\\":\\\"Win\\\"\"\n"
                               "wait 1.5\n"
                               "print mission\nprint pref PlayerMoney\nprint text Text_Reward\n"
                               "expect pref " +
                               map +
                               " \"2\"\n"
                               "expect visible Title_Win \"true\"\nexpect visible Title_Lose \"false\"\n"
                               "expect visible Button_Next \"true\"\nexpect visible Button_Replay \"false\"\n"
                               "expect text Text_Continue \"Next\"\n"
                               "tap Button_Next\nuntil scene Start 10\n";
    const auto run = testing_support::RunDriver(script, Args(1), work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.out << ErrorLines(run.err);
    EXPECT_EQ(ErrorLines(run.err), "");
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    const auto mission = nlohmann::json::parse(lines[0]);
    const int kills = mission["kills"], headshots = mission["headshots"];
    ASSERT_GT(kills, 0);
    const int coins = headshots * 300 + (kills - headshots) * 150;
    EXPECT_EQ(lines[1], std::to_string(coins));
    EXPECT_EQ(lines[2], std::to_string(coins)) << "the counter has arrived";
}

// Standing idle at level 12 with level 15 reached and no video to watch, the mission is lost:
// the window says so, the coins (none) are stored, the map keeps level 15, no video is offered,
// and "Replay" goes back to the start.
TEST_P(SettlementDriverTest, ALossKeepsTheLevelAndOffersAReplay) {
    const std::string map = GetParam().map;
    const std::string script = "log on\nads rewarded unavailable\nset pref " + map +
                               " int 15\nuntil state GameEnd 620\nuntil window Settlement 3\n"
                               "expect mission ~ \"\\\"result\\\":\\\"Fail\\\"\"\n"
                               "wait 1.5\n"
                               "expect pref PlayerMoney \"0\"\nexpect text Text_Reward \"0\"\n"
                               "expect pref " +
                               map +
                               " \"15\"\n"
                               "expect visible Title_Lose \"true\"\nexpect visible Title_Win \"false\"\n"
                               "expect visible Button_Replay \"true\"\nexpect visible Button_Next \"false\"\n"
                               "expect text Text_Restart \"Replay\"\n"
                               "expect visible Button_DoubleReward \"false\"\nexpect visible TryWeaponPlane \"false\"\n"
                               "tap Button_Replay\nuntil scene Start 10\n";
    const auto run = testing_support::RunDriver(script, Args(12), work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.out << ErrorLines(run.err);
    EXPECT_EQ(ErrorLines(run.err), "");
}

INSTANTIATE_TEST_SUITE_P(Maps, SettlementDriverTest,
                         ::testing::Values(MapCase{"Scene1", "ChooseMapBtn1"}, MapCase{"Scene2", "ChooseMapBtn2"},
                                           MapCase{"Scene3", "ChooseMapBtn3"}, MapCase{"Scene4", "ChooseMapBtn4"}),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
