// A new player's first evening, played through the headless driver from a first start: the
// daily sign-in, the free spin, the maps, a level through the loading window, a mission the
// built-in player wins, the result's pay and "Next" back to the level panel. The store is
// checked at each step.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/RunDriver.h"
#include "support/TempFolder.h"

namespace {

const char* const kFirstEvening = R"(until scene Start 60
step 2
# A first start: nothing earned yet, one grenade, no sign-in or spin.
expect pref PlayerMoney "absent"
expect pref SignInTotalDays "absent"
expect pref FreeLuckDrawDay "absent"
expect pref ChooseMapBtn2 "absent"

# Day 1 of the sign-in: 100 coins.
tap Button_SignIn
until window SignInPlane
wait 0.2
tap Day1
expect pref SignInTotalDays "2"
expect pref PlayerMoney "100"
until text Text_RecievedNum "X100" 2
wait 0.5
tap Button_CloseGift
tap SignInPlane/Button_Close
expect windows "main=[] popup=[] game=[]"

# The free spin of the day: the prize is granted as the wheel starts.
tap Button_LuckDraw
until window LuckDrawPlane
tap CommonLuckDraw/Button_LuckDraw
expect pref FreeLuckDrawDay "5"
until visible RecieveReward 40
wait 0.5
tap Button_CloseGift
tap LuckDrawPlane/Button_Close
expect windows "main=[] popup=[] game=[]"
print pref PlayerMoney
print pref CsShootGrenadeNum

# Map 2, level 1, through the loading window and its tip.
tap Button_Map
wait 0.2
expect visible MapLevelChoose "true"
tap ChooseMapBtn2
wait 0.2
expect pref ChooseMapName "ChooseMapBtn2"
expect text Level1/Text_Level "2-1"
expect interactable Level1 "true"
expect interactable Level2 "false"
tap Level1
tap Button_Play
until window Loading 5
expect text Text_Tips ~ "^Tips:."
until scene Scene2 60
expect pref CsShootGrenadeNum ~ "^100[0-9]$"

# The built-in player wins it.
bot on head
until state GameEnd 400
expect mission ~ "\"result\":\"Win\",\"level\":1,"
until window Settlement 10
bot off

# The result counts up to the pay: 300 a headshot, 150 another kill.
step 5
print text Text_Reward
wait 1.5
print mission
print text Text_Reward
print pref PlayerMoney
expect pref ChooseMapBtn2 "2"
tap Button_Next
until scene Start 60
step 2
wait 0.5

# Back on the level panel of map 2, level 2 chosen and playable.
expect visible MapLevelChoose "true"
expect visible Level2/Image_Check "true"
expect visible Level1/Image_Check "false"
expect interactable Level2 "true"
expect interactable Level3 "false"
expect pref ChooseMapBtn2 "2"
)";

TEST(FirstEveningTest, SignInSpinMapLevelMissionResultAndNext) {
    testing_support::TempFolder work;
    const std::string args =
        "--home '" + (work.root() / "home").string() + "' --lang English --clock 2026-03-05T18:00:00 --seed 1";
    const auto run = testing_support::RunDriver(kFirstEvening, args, work.root());
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;

    // The printed lines: coins and grenades after the spin, the counter on its way, the mission,
    // the counter at its end and the store.
    std::istringstream lines(run.out);
    std::string afterSpin, grenades, counting, mission, counter, coins;
    std::getline(lines, afterSpin);
    std::getline(lines, grenades);
    std::getline(lines, counting);
    std::getline(lines, mission);
    std::getline(lines, counter);
    std::getline(lines, coins);
    const int spun = std::stoi(afterSpin);
    EXPECT_GE(spun, 100) << "the spin never takes coins";
    EXPECT_TRUE(grenades == "absent" || std::stoi(grenades) >= 1) << grenades; // the prize may be coins

    auto field = [&](const std::string& name) {
        const auto at = mission.find("\"" + name + "\":");
        return std::stoi(mission.substr(at + name.size() + 3));
    };
    const int kills = field("kills"), headshots = field("headshots");
    const int pay = headshots * 300 + (kills - headshots) * 150;
    EXPECT_GT(pay, 0);
    EXPECT_GT(std::stoi(counting), 0) << "the counter is on its way";
    EXPECT_LT(std::stoi(counting), pay) << "the counter is on its way";
    EXPECT_EQ(std::stoi(counter), pay) << "the counter arrives at the pay";
    EXPECT_EQ(std::stoi(coins), spun + pay) << "the pay is credited once";
}

} // namespace
