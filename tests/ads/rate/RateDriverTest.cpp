// Rate-us through the headless driver, as a player meets it: level 1 of the desert won again and
// again by the built-in player, the panel after the third and the sixth result, a mail for a poor
// rating (which does not count as rating), the store page for five stars, and no offer after.

#include <gtest/gtest.h>

#include <string>

#include "support/RunDriver.h"
#include "support/TempFolder.h"

namespace {

const char* const kResultOnly = "expect windows \"main=[] popup=[] game=[Settlement]\"\n";
const char* const kResultAndPanel = "expect windows \"main=[] popup=[] game=[Settlement,RatePlane]\"\n";

// The built-in player wins level 1 and the result window opens; `offered`: with the rate panel
// above it.
std::string Mission(bool offered) {
    std::string s = "bot on head\nuntil state GameEnd 300\nbot off\n";
    s += offered ? "until window RatePlane 5\n" : "until window Settlement 5\n";
    return s + "step 2\n" + (offered ? kResultAndPanel : kResultOnly);
}

// From the result back to level 1 of the same map, and into it.
const char* const kReplayLevelOne = "tap Button_Next\nuntil scene Start 20\nstep 2\nwait 0.5\n"
                                    "tap Level1\ntap Button_Play\nuntil scene Scene1 60\n";

TEST(RateDriverTest, OfferedEveryThirdMissionAndOpensTheMailOrTheStorePage) {
    std::string script = "print opened\n";
    script += Mission(false) + kReplayLevelOne + Mission(false) + kReplayLevelOne + Mission(true);
    // Two stars: the e-mail button writes to the makers, and the game is not rated by that.
    script += "wait 0.6\ntap Button_Star2\ntap Button_SendEmail\nprint opened\n";
    script += std::string(kResultOnly) + "expect pref RateUsOrNo \"absent\"\n";
    script += kReplayLevelOne + Mission(false) + kReplayLevelOne + Mission(false) + kReplayLevelOne + Mission(true);
    // Five stars and rate: the store page, and rated for good.
    script += "wait 0.6\ntap Button_Star5\ntap Button_RateUs\nprint opened\n";
    script += std::string(kResultOnly) + "expect pref RateUsOrNo \"1\"\n";
    script += kReplayLevelOne + Mission(false) + kReplayLevelOne + Mission(false) + kReplayLevelOne + Mission(false);
    script += "print opened\n";

    testing_support::TempFolder work;
    const std::string args = "--home '" + (work.root() / "home").string() +
                             "' --backend offline --scene Scene1 --map ChooseMapBtn1 --level 1 --seed 1";
    const auto run = testing_support::RunDriver(script, args, work.root());
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out, "[]\n"
                       "[\"mailto:support%40longshot-games.example?subject=My%20Subject&body=My%20Body\"]\n"
                       "[\"https://play.google.com/store/apps/details?id=com.longshotgames.sniper\"]\n"
                       "[]\n");
}

} // namespace
