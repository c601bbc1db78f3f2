// Two devices and one server: a real longshot-server on loopback, and the headless game played
// on it with two fresh player folders under one device identifier. What the first wins comes
// back to the second through the cloud merge; another identifier is another player.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunDriver.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::DriverRun;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Level 1 of the first map won by the built-in player, then level 2 started: the loading
// window uploads the progress. Prints the coins and the kill total, then the session.
const char* const kWinAndUpload = R"(until scene Start 60
until backend synced 30
# the menu's buttons settle in place first
wait 2
tap Button_Map
wait 0.2
tap ChooseMapBtn1
wait 0.2
tap Level1
tap Button_Play
until scene Scene1 60
bot on head
until state GameEnd 400
until window Settlement 10
bot off
wait 1.5
expect mission ~ "\"result\":\"Win\""
expect pref ChooseMapBtn1 "2"
print pref PlayerMoney
print pref KillNum
tap Button_Next
until scene Start 60
step 2
tap Button_Play
until window Loading 5
until backend synced 30
print backend
quit
)";

// A start that waits for the merge, then shows what it brought: the session, the coins, the
// kill total, the first map's level and the level panel.
const char* const kLookAtProgress = R"(until scene Start 60
until backend synced 30
print backend
print pref PlayerMoney
print pref KillNum
print pref ChooseMapBtn1
wait 2
tap Button_Map
wait 0.2
tap ChooseMapBtn1
wait 0.2
print interactable Level2
quit
)";

class CloudProgressDriverTest : public ::testing::Test {
protected:
    DriverRun Play(const char* script, const std::string& home, const std::string& deviceId) {
        const std::string args = "--home '" + (work / home).string() + "' --backend " + server.url() + " --device-id " +
                                 deviceId + " --lang English --seed 1";
        return testing_support::RunDriver(script, args, work / ("run-" + home));
    }

    testing_support::TempFolder work;
    testing_support::RunningServer server{work / "server"};
};

TEST_F(CloudProgressDriverTest, ASecondDeviceGetsTheProgressBackAndAnotherIdDoesNot) {
    const DriverRun first = Play(kWinAndUpload, "first", "phone-of-ann");
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    const auto won = Lines(first.out);
    ASSERT_EQ(won.size(), 3u) << first.out;
    const int coins = std::stoi(won[0]);
    EXPECT_GT(coins, 0) << "the win paid";
    const std::string kills = won[1];
    const json uploaded = json::parse(won[2]);
    EXPECT_EQ(uploaded["cloudVersion"], uploaded["savedVersion"]) << won[2];

    // A reinstall: a new folder, the same identifier.
    const DriverRun second = Play(kLookAtProgress, "second", "phone-of-ann");
    ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
    const auto back = Lines(second.out);
    ASSERT_EQ(back.size(), 5u) << second.out;
    const json merged = json::parse(back[0]);
    EXPECT_EQ(merged["playerId"], uploaded["playerId"]);
    EXPECT_EQ(merged["displayName"], uploaded["displayName"]);
    EXPECT_EQ(merged["headIndex"], uploaded["headIndex"]);
    EXPECT_EQ(merged["savedVersion"], uploaded["savedVersion"]) << "the cloud's version became the local one";
    EXPECT_EQ(merged["cloudVersion"], uploaded["savedVersion"]);
    EXPECT_EQ(back[1], std::to_string(coins));
    EXPECT_EQ(back[2], kills);
    EXPECT_EQ(back[3], "2");
    EXPECT_EQ(back[4], "true") << "level 2 of the first map is open on the panel";

    // Another device is another player, with nothing of the first one's.
    const DriverRun other = Play(kLookAtProgress, "other", "phone-of-bea");
    ASSERT_EQ(other.exitCode, 0) << other.err << other.out;
    const auto own = Lines(other.out);
    ASSERT_EQ(own.size(), 5u) << other.out;
    const json fresh = json::parse(own[0]);
    EXPECT_EQ(fresh["logged"], true);
    EXPECT_NE(fresh["playerId"], uploaded["playerId"]);
    EXPECT_EQ(fresh["savedVersion"], 1) << "its first upload only";
    EXPECT_EQ(own[1], "absent");
    EXPECT_EQ(own[2], "absent");
    EXPECT_EQ(own[3], "absent");
    EXPECT_EQ(own[4], "false");
}

} // namespace
