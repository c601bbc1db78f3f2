#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/Script.h"
#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

const std::string kApi26 = "--lang Japanese --os \"Android OS 8.0.0 / API-26 (OPR6.170623.013)\"";

TEST(DriverScriptTest, WordsSplitAsTheContractSays) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"step 3", {"step", "3"}},
        {"  tap   Button_SignIn  # a comment", {"tap", "Button_SignIn"}},
        {"expect text Title \"Two words\"", {"expect", "text", "Title", "Two words"}},
        {R"(expect x "say \"hi\" \\ \d")", {"expect", "x", R"(say "hi" \ \d)"}},
        {"expect x \"#not a comment\"", {"expect", "x", "#not a comment"}},
        {"# only a comment", {}},
        {"tap @\"2-1\"", {"tap", "@2-1"}},
        {"tap @\"Keep fighting\" # a comment", {"tap", "@Keep fighting"}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto words = headless::SplitLine(c.line, error);
        ASSERT_TRUE(words) << c.line;
        std::vector<std::string> texts;
        for (const auto& w : *words) texts.push_back(w.text);
        EXPECT_EQ(texts, c.words) << c.line;
    }
    std::string error;
    EXPECT_FALSE(headless::SplitLine("print \"open", error));
}

TEST(DriverScriptTest, FloatsPrintInTheirShortestForm) {
    EXPECT_EQ(headless::FormatFloat(0.3f), "0.3");
    EXPECT_EQ(headless::FormatFloat(14.0f), "14");
    EXPECT_EQ(headless::FormatFloat(0.05f), "0.05");
}

class DriverTest : public ::testing::Test {
protected:
    testing_support::TempData work;
    std::string Args(const std::string& extra = "") const {
        return "--home '" + (work.root() / "home").string() + "' " + extra;
    }
};

TEST_F(DriverTest, FirstStartOnAnApi26DeviceInJapanese) {
    const std::string script = R"(until scene Start
print time
expect pref IsLowEnemyNum "1"
expect pref HighAIQuality "1"
print notifications
)";
    auto run = RunDriver(script, Args(kApi26), work.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The splash is there before the first frame; the root's first frame is at 1/60 s.
    EXPECT_NE(run.out.find("0.517\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("title":" 毎日の報酬！ ")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("delaySeconds":86400)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("delaySeconds":259200)"), std::string::npos);
    EXPECT_NE(run.out.find(R"("delaySeconds":432000)"), std::string::npos);

    // A second launch on the same data folder still leaves exactly three reminders.
    auto again = RunDriver("until scene Start\nwait 1\nprint notifications\n", Args(kApi26), work.root());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    size_t count = 0;
    for (size_t p = again.out.find("delaySeconds"); p != std::string::npos; p = again.out.find("delaySeconds", p + 1)) ++count;
    EXPECT_EQ(count, 3u) << again.out;
}

TEST_F(DriverTest, ExitStatusesAndFailureLines) {
    struct Case {
        std::string script;
        int exitCode;
        std::string errorPart;
    };
    const std::vector<Case> cases = {
        {"step 2\nexpect scene \"Splash\"\n", 0, ""},
        {"step\nexpect scene \"Start\"\n", 1, "script.txt:2: expect scene: expected \"Start\", saw \"Splash\""},
        {"until scene Nowhere 1\n", 1, ":1: until scene Nowhere 1: timed out after 1 s"},
        {"step\nfly away\n", 2, ":2: unknown command \"fly\""},
        {"ads rewarded available\n", 2, ":1: the command \"ads\" is not available in this build yet"},
        {"bot on head\nstep 3\nbot off\nstep\n", 0, ""},
        {"bot on knees\n", 2, ":1: bot aims at head, body or miss, not \"knees\""},
        {"bot\n", 2, ":1: usage: bot on [head|body|miss] | bot off"},
        {"tap Button_Nowhere\n", 1, ":1: tap Button_Nowhere: no such active object"},
        {"set pref Coins int lots\n", 2, ":1: \"lots\" is not an int"},
        {"expect pref Missing \"absent\"\nexpect scene ~ \"^Spl\"\n", 0, ""},
        {"set pref Name string \"A B\"\nexpect pref Name \"A B\"\nquit\nexpect scene \"never checked\"\n", 0, ""},
        {"print \"unclosed\n", 2, ":1: unclosed quote"},
    };
    for (const Case& c : cases) {
        auto run = RunDriver(c.script, Args(), work.root());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.err;
        if (!c.errorPart.empty()) {
            EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
        }
    }
}

TEST_F(DriverTest, BadCommandLinesAreRefused) {
    EXPECT_EQ(RunDriver("", Args("--bogus 1"), work.root()).exitCode, 2);
    EXPECT_EQ(RunDriver("", Args("--clock yesterday"), work.root()).exitCode, 2);
    EXPECT_EQ(RunDriver("", Args("--level 3"), work.root()).exitCode, 2);
    EXPECT_EQ(RunDriver("step\n", Args("--backend offline"), work.root()).exitCode, 0);
}

TEST_F(DriverTest, PrefsSetByScriptSurviveIntoTheNextRun) {
    ASSERT_EQ(RunDriver("set pref PlayerMoney int 250\nset pref Sensivity float 0.45\n", Args(), work.root()).exitCode, 0);
    auto run = RunDriver("print pref PlayerMoney\nprint pref Sensivity\n", Args(), work.root());
    EXPECT_EQ(run.out, "250\n0.45\n");
}

} // namespace
