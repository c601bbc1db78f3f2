// Every rewarded video of the game, played through the headless driver on the simulated ad
// network: a video watched to the end grants its reward once; one closed early, or one that
// fails to show, grants nothing; with no video loaded no watch button shows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RewardedCallersScriptTest : public ::testing::Test {
protected:
    testing_support::DriverRun Run(const std::string& script, const std::string& arguments = "") {
        return testing_support::RunDriver(
            script, "--backend offline --home '" + (work.root() / "home").string() + "' " + arguments,
            work.root() / ("run" + std::to_string(++runs)));
    }
    testing_support::TempFolder work;
    int runs = 0;
};

// Standing idle at level 20 the player is shot down and offered a revival. A video watched to
// the end revives them with full health and the mission goes on; one closed early lets them die
// and the mission fails.
TEST_F(RewardedCallersScriptTest, RevivalByVideoInAMission) {
    const std::string revive = R"(ads rewarded next reward
until visible RevivalPlane 60
expect mission ~ "\"health\":0,"
tap Button_Revival
expect ads ~ "\"videoShowing\":true"
until hidden AdVideoOverlay 20
expect visible RevivalPlane "false"
expect mission ~ "\"state\":\"Gaming\",\"result\":\"None\""
expect mission ~ "\"health\":100,"
wait 1
expect mission ~ "\"state\":\"Gaming\""
)";
    auto run = Run(revive, "--scene MissionTest --level 20");
    EXPECT_EQ(run.exitCode, 0) << run.err;

    const std::string die = R"(ads rewarded next close
until visible RevivalPlane 60
tap Button_Revival
expect ads ~ "\"videoShowing\":true"
until hidden AdVideoOverlay 20
until state GameEnd 3
expect mission ~ "\"result\":\"Fail\""
expect mission ~ "\"health\":0,"
)";
    run = Run(die, "--scene MissionTest --level 20");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The result of a won level 1: the base pay is credited, a watched video credits twice the
// base again (three times in all) and hides the button; a skipped one first changes nothing.
TEST_F(RewardedCallersScriptTest, TriplePayOnTheResult) {
    const std::string script = R"(bot on head
until state GameEnd 300
bot off
until window Settlement 3
wait 1.5
print pref PlayerMoney
until visible Button_DoubleReward 2
ads rewarded next close
tap Button_DoubleReward
until hidden AdVideoOverlay 20
wait 1.5
print pref PlayerMoney
until visible Button_DoubleReward 5
ads rewarded next reward
tap Button_DoubleReward
until hidden AdVideoOverlay 20
wait 1.5
print pref PlayerMoney
print text Text_Reward
expect visible Button_DoubleReward "false"
)";
    const auto run = Run(script, "--scene Scene1 --level 1");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    const int base = std::stoi(lines[0]);
    ASSERT_GT(base, 0);
    EXPECT_EQ(lines[1], std::to_string(base)) << "a skipped video pays nothing";
    EXPECT_EQ(lines[2], std::to_string(3 * base)) << "the watched video pays twice the base once";
    EXPECT_EQ(lines[3], std::to_string(2 * base)) << "the counter runs on to twice the base";
}

// The result's try-weapon offer (with every weapon owned, the grenade): a skipped video grants
// nothing; a watched one grants 5 grenades at once and the grenade for the next mission, once.
TEST_F(RewardedCallersScriptTest, ATryWeaponForAVideo) {
    const std::string script = R"(ads rewarded unavailable
until state GameEnd 60
until window Settlement 3
ads rewarded available
wait 1.5
expect ads ~ "\"rewardedLoaded\":true"
until visible TryWeaponPlane/Button_WatchAds 5
print pref CsShootGrenadeNum
ads rewarded next close
tap TryWeaponPlane/Button_WatchAds
until hidden AdVideoOverlay 20
expect pref TryWeaponString "absent"
print pref CsShootGrenadeNum
until visible TryWeaponPlane/Button_WatchAds 5
ads rewarded next reward
tap TryWeaponPlane/Button_WatchAds
until hidden AdVideoOverlay 20
step
expect pref TryWeaponString "Grenade"
expect visible TryWeaponPlane/Button_WatchAds "false"
print pref CsShootGrenadeNum
)";
    const auto run = Run(script, "--scene MissionTest --level 20");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    const int before = lines[0] == "absent" ? 1 : std::stoi(lines[0]);
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], std::to_string(before + 5));
}

// The menu's coins for a video: 1000 coins for a watched one, once; nothing for a video closed
// early or one that fails to show.
TEST_F(RewardedCallersScriptTest, CoinsForAVideo) {
    const std::string script = R"(until scene Start
until visible Button_VideoReward 5
ads rewarded next close
tap Button_VideoReward
until hidden AdVideoOverlay 20
expect pref PlayerMoney "absent"
until visible Button_VideoReward 5
ads rewarded next fail
tap Button_VideoReward
wait 1
expect ads ~ "\"videoShowing\":false"
expect pref PlayerMoney "absent"
until visible Button_VideoReward 5
ads rewarded next reward
tap Button_VideoReward
until hidden AdVideoOverlay 20
wait 1
expect pref PlayerMoney "1000"
expect ads ~ "\"rewarded\":4\}\}$"
)";
    const auto run = Run(script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The lucky draw after the day's free spin: a skipped video spins nothing; a watched one spins
// once and shows its prize.
TEST_F(RewardedCallersScriptTest, AnExtraSpinForAVideo) {
    const std::string script = R"(until scene Start
step 2
tap Button_LuckDraw
until window LuckDrawPlane
tap CommonLuckDraw/Button_LuckDraw
until visible RecieveReward 60
wait 0.5
tap Button_CloseGift
print pref PlayerMoney
print pref CsShootGrenadeNum
ads rewarded next close
tap CommonLuckDraw/Button_LuckDraw
expect visible AdVideoOverlay "true"
until hidden AdVideoOverlay 20
wait 3
expect visible RecieveReward "false"
print pref PlayerMoney
print pref CsShootGrenadeNum
wait 2
ads rewarded next reward
tap CommonLuckDraw/Button_LuckDraw
until hidden AdVideoOverlay 20
until visible RecieveReward 60
print text Text_RecievedNum
)";
    const auto run = Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], lines[2]) << "coins after a skipped video";
    EXPECT_EQ(lines[1], lines[3]) << "grenades after a skipped video";
    EXPECT_FALSE(lines[4].empty());
}

// No video anywhere: the menu's coins button, the result's double pay and try-weapon offer stay
// hidden, and a player shot down in a mission dies at once with no revival offered.
TEST_F(RewardedCallersScriptTest, NoVideoLoadedHidesEveryWatchButton) {
    const std::string menu = R"(ads rewarded unavailable
until scene Start
wait 5
expect visible Button_VideoReward "false"
expect ads ~ "\"rewardedLoaded\":false"
)";
    auto run = Run(menu);
    EXPECT_EQ(run.exitCode, 0) << run.err;

    const std::string mission = R"(ads rewarded unavailable
until state GameEnd 60
expect visible RevivalPlane "false"
expect mission ~ "\"result\":\"Fail\""
until window Settlement 3
wait 1.5
expect visible Button_DoubleReward "false"
expect visible TryWeaponPlane "false"
)";
    run = Run(mission, "--scene MissionTest --level 20");
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // With no ad network at all the same: nothing loads.
    run = Run(R"(until scene Start
wait 5
expect visible Button_VideoReward "false"
expect ads "{\"rewardedLoaded\":false,\"interstitialReady\":false,\"bannerShown\":false,\"rectangleShown\":false,\"videoShowing\":false,\"requests\":{\"banner\":0,\"rectangle\":0,\"interstitial\":0,\"rewarded\":0}}"
)",
              "--ads none");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

} // namespace
