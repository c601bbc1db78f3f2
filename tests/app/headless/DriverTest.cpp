/*
 * Checks the headless game's script language and command line at three levels. The word splitter
 * and number format are called directly; the tables of usages, ranges and patterns give one booted
 * GameHost to a fresh Driver for each case and read its status and streams; the other tests run
 * the whole program and look at its exit code and output. Exit code 0 means the script passed, 1
 * that a check failed, and 2 that a script or command line was refused or an unexpected error
 * ended the run. Program runs within one test share a home folder, so later runs find what earlier
 * ones saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/Driver.h"
#include "app/headless/Script.h"
#include "app/host/GameHost.h"
#include "support/FakeBackendService.h"
#include "support/RunDriver.h"
#include "support/TestEngine.h"
#include "support/TestHost.h"
#include "support/TestPaths.h"

using testing_support::RunDriver;

namespace {

// The inner quotes keep the OS name, with its blanks and brackets, a single argument.
const std::string kApi26 = "--lang Japanese --os \"Android OS 8.0.0 / API-26 (OPR6.170623.013)\"";

TEST(DriverScriptTest, WordsSplitAsTheContractSays) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    // A # opens a comment only outside quotes. Inside quotes a backslash is dropped before a quote
    // or another backslash but kept before other characters, as in \d, so patterns need no doubled
    // backslashes. A quote may also open in the middle of a word: @"2-1" is the one word @2-1.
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
        // A line with only a comment succeeds with an empty list, which is not the same as the
        // empty result of a line that cannot be split.
        ASSERT_TRUE(words) << c.line;
        std::vector<std::string> texts;
        for (const auto& w : *words) texts.push_back(w.text);
        EXPECT_EQ(texts, c.words) << c.line;
    }
    std::string error;
    // An unclosed quote yields no words at all, not the words read up to it.
    EXPECT_FALSE(headless::SplitLine("print \"open", error));
}

TEST(DriverScriptTest, FloatsPrintInTheirShortestForm) {
    // As a float 0.3 is really about 0.300000012; the shortest digits that read back as the same
    // float are wanted, so that scripts can compare against plain numbers.
    EXPECT_EQ(headless::FormatFloat(0.3f), "0.3");
    EXPECT_EQ(headless::FormatFloat(14.0f), "14");
    EXPECT_EQ(headless::FormatFloat(0.05f), "0.05");
}

// Each test gets a new fixture and with it a new folder, so nothing saved by one test reaches
// another. Within a test every call of Args names the same home, which the tests with a second run
// depend on.
class DriverTest : public ::testing::Test {
protected:
    testing_support::TempFolder work;
    std::string Args(const std::string& extra = "") const {
        // The single quotes protect blanks in the folder's path. The extra text is appended as it
        // is, so a caller must quote its own values, and an option without a value at its end is
        // the last word of the command line.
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
    // The three delays are one, three and five days in seconds: 86400, 3 x 86400 = 259200 and 5 x
    // 86400 = 432000.
    EXPECT_NE(run.out.find(R"("delaySeconds":86400)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("delaySeconds":259200)"), std::string::npos);
    EXPECT_NE(run.out.find(R"("delaySeconds":432000)"), std::string::npos);

    // A second launch on the same data folder still leaves exactly three reminders.
    auto again = RunDriver("until scene Start\nwait 1\nprint notifications\n", Args(kApi26), work.root());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Each reminder prints one delaySeconds, so counting that word counts reminders. Had the
    // second launch added its own to the saved ones, there would be six.
    size_t count = 0;
    for (size_t p = again.out.find("delaySeconds"); p != std::string::npos; p = again.out.find("delaySeconds", p + 1))
        ++count;
    EXPECT_EQ(count, 3u) << again.out;
}

TEST_F(DriverTest, ExitStatusesAndFailureLines) {
    struct Case {
        std::string script;
        int exitCode;
        std::string errorPart;
    };
    // Messages start with the script's name and line number. A bare step is one frame, so the
    // scene is still Splash after it. A preference that was never set reads as the word absent,
    // and quit ends the run with success before the false expectation behind it is reached.
    const std::vector<Case> cases = {
        {"step 2\nexpect scene \"Splash\"\n", 0, ""},
        {"step\nexpect scene \"Start\"\n", 1, "script.txt:2: expect scene: expected \"Start\", saw \"Splash\""},
        {"until scene Nowhere 1\n", 1, ":1: until scene Nowhere 1: timed out after 1 s"},
        {"step\nfly away\n", 2, ":2: unknown command \"fly\""},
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
        // An empty errorPart leaves the error output unchecked; only the exit code counts then.
        if (!c.errorPart.empty()) {
            EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
        }
    }
}

// Words that do not fit a command, a WHAT or a COND are a script error naming its usage, the
// same help line --help lists; one game in this process plays every case.
TEST_F(DriverTest, WordsThatDoNotFitAreRefusedWithTheUsage) {
    struct Case {
        std::string line;
        std::string message;
    };
    // A command, WHAT or COND that takes no words says so; the others print their usage. When the
    // command itself fits but its WHAT does not, the usage shown is that of the WHAT, as for
    // "print pref". A word outside a fixed set, such as Running for a state, is answered in the
    // same way as a missing one.
    const std::vector<Case> cases = {
        {"step 1 2", "usage: step [N]"},
        {"wait", "usage: wait SECONDS"},
        {"until", "usage: until COND [SECONDS]"},
        {"tap", "usage: tap PATH"},
        {"drag Button 1", "usage: drag PATH DX DY"},
        {"hold Attack", "usage: hold PATH SECONDS"},
        {"release", "usage: release PATH"},
        {"slide Slider", "usage: slide PATH VALUE"},
        {"type Field", "usage: type PATH \"TEXT\""},
        {"key front", "usage: key back"},
        {"pause now", "pause takes no arguments"},
        {"resume now", "resume takes no arguments"},
        {"clock", "usage: clock +SECONDS | clock YYYY-MM-DDTHH:MM:SS"},
        {"set prefs Coins int 1", "usage: set pref KEY int|float|string VALUE"},
        {"bot", "usage: bot on [head|body|miss] | bot off"},
        {"bot off now", "usage: bot on [head|body|miss] | bot off"},
        {"print", "usage: print WHAT"},
        {"expect scene Start", "usage: expect WHAT \"VALUE\" | expect WHAT ~ \"REGEX\""},
        {"log maybe", "usage: log on|off"},
        {"quit now", "quit takes no arguments"},
        {"print scene now", "scene takes no arguments"},
        {"expect time 1 \"0\"", "time takes no arguments"},
        {"print pref", "usage: pref KEY"},
        {"print text", "usage: text PATH"},
        {"print visible A B", "usage: visible PATH"},
        {"expect interactable \"x\"", "usage: interactable PATH"},
        {"until window", "usage: until window NAME [SECONDS]"},
        {"until visible", "usage: until visible PATH [SECONDS]"},
        {"until hidden A B C", "usage: until hidden PATH [SECONDS]"},
        {"until text Title Plain", "usage: until text PATH \"VALUE\" [SECONDS]"},
        {"until state Running 5", "usage: until state GameStart|Gaming|Pause|GameEnd [SECONDS]"},
        {"until scene", "usage: until scene NAME [SECONDS]"},
        {"ads rewarded",
         "usage: ads rewarded|banner|interstitial available|unavailable | ads rewarded next reward|close|fail"},
        {"ads banner next reward",
         "usage: ads rewarded|banner|interstitial available|unavailable | ads rewarded next reward|close|fail"},
        {"ads rewarded next skip",
         "usage: ads rewarded|banner|interstitial available|unavailable | ads rewarded next reward|close|fail"},
        {"ads video available",
         "usage: ads rewarded|banner|interstitial available|unavailable | ads rewarded next reward|close|fail"},
        {"print ads now", "ads takes no arguments"},
    };
    // The host is shared by all cases and keeps its progress, so each case moves the same game on
    // by one frame; only the driver and its streams are new.
    host::GameHost host(testing_support::HostOptionsFor(work.root() / "home"));
    ASSERT_TRUE(host.Boot()) << host.BootError();
    for (const Case& c : cases) {
        std::ostringstream out, err;
        headless::Driver driver(host, out, err);
        std::istringstream script("step\n" + c.line + "\nquit\n");
        EXPECT_EQ(driver.Run(script, "usage.txt"), headless::Driver::Status::ScriptError) << c.line;
        // Compared as a whole, so a second message or a missing line end fails as well.
        EXPECT_EQ(err.str(), "usage.txt:2: " + c.message + "\n") << c.line;
        EXPECT_EQ(out.str(), "") << c.line;
    }
}

// Counts and times past what any script needs are refused, not cut short or run for hours.
TEST_F(DriverTest, CountsAndTimesOutOfRangeAreRefusedNamingThem) {
    struct Case {
        std::string line;
        std::string message; // "" when accepted
    };
    // Both limits are inclusive: 1000000 frames and 86400 s, a day, are the largest accepted.
    // 3000000000 is more than a signed 32-bit int holds, yet it must be reported unchanged. The
    // unknown button of the hold case shows that the range is checked before the object is looked
    // up, since a missing object would give Failed.
    const std::vector<Case> cases = {
        {"step 3000000000", "step 3000000000: frames must be from 0 to 1000000"},
        {"step 1000001", "step 1000001: frames must be from 0 to 1000000"},
        {"step 0", ""},
        {"wait 1e300", "wait 1e300: seconds must be from 0 to 86400"},
        {"wait 86400.5", "wait 86400.5: seconds must be from 0 to 86400"},
        {"wait 0.05", ""},
        {"until scene Splash 1e300", "until 1e300: seconds must be from 0 to 86400"},
        {"until scene Splash -1", "until -1: seconds must be from 0 to 86400"},
        {"until scene Splash 86400", ""},
        {"hold Button_Nowhere 1e300", "hold 1e300: seconds must be from 0 to 86400"},
    };
    // One game plays the table in order, and "until scene Splash 86400" returns at once only while
    // the splash is showing. The accepted cases before it add up to 0.05 s; one that ran past the
    // splash, which lasts about half a second, would leave that case waiting for a whole day of
    // game time.
    host::GameHost host(testing_support::HostOptionsFor(work.root() / "home"));
    ASSERT_TRUE(host.Boot()) << host.BootError();
    for (const Case& c : cases) {
        std::ostringstream out, err;
        headless::Driver driver(host, out, err);
        std::istringstream script(c.line + "\n");
        const auto status = driver.Run(script, "range.txt");
        if (c.message.empty()) {
            EXPECT_EQ(status, headless::Driver::Status::Ok) << c.line << ": " << err.str();
        } else {
            EXPECT_EQ(status, headless::Driver::Status::ScriptError) << c.line;
            EXPECT_EQ(err.str(), "range.txt:1: " + c.message + "\n") << c.line;
        }
    }
}

// The patterns of `expect ~` in the ECMAScript manner, and values and patterns that once
// overflowed the stack or ran for seconds: a result or one error line, quickly.
TEST_F(DriverTest, RegularExpressionsMatchWithinLimits) {
    // 40000 characters, long enough to exhaust the stack of a matcher that recurses once for each
    // character.
    const std::string longValue = std::string(20000, 'a') + std::string(20000, 'b');
    struct Case {
        std::string value;
        std::string pattern;
        headless::Driver::Status status;
        std::string message; // part of the error line
    };
    using Status = headless::Driver::Status;
    const std::vector<Case> cases = {
        {"Splash", "^Spl", Status::Ok, ""},
        {"Splash", "^(?=.*ash)S", Status::Ok, ""}, // lookahead
        {"Splash", "^(?!.*ash)S", Status::Failed, "saw \"Splash\""},
        {"Splash", "(?<=l)a", Status::Ok, ""}, // lookbehind
        {"Splash", "^\\u0053[^]l", Status::Ok, ""},
        {"日本語", "^.{3}$", Status::Ok, ""}, // a character is a character, not a byte
        {longValue, "^(a|b)*$", Status::Ok, ""},
        {longValue, "(a|b)*c", Status::Failed, ""},
        {std::string(28, 'a') + "!", "(a+)+$", Status::ScriptError, "match limit exceeded"},
        {std::string(5000, 'a') + "!", "^(\\w+\\s?)*$", Status::ScriptError, "the match gave up: match limit exceeded"},
        {"x", "(", Status::ScriptError, "bad regular expression \"(\""},
    };
    host::GameHost host(testing_support::HostOptionsFor(work.root() / "home"));
    ASSERT_TRUE(host.Boot()) << host.BootError();
    for (const Case& c : cases) {
        std::ostringstream out, err;
        headless::Driver driver(host, out, err);
        // Value and pattern are pasted between quotes, so a new case must escape any quote of its
        // own. Backslashes as in \w pass through the word splitter unchanged.
        std::istringstream script("set pref Value string \"" + c.value + "\"\nexpect pref Value ~ \"" + c.pattern +
                                  "\"\n");
        const auto status = driver.Run(script, "regex.txt");
        const std::string error = err.str();
        // A failure line can repeat the 40000-character value, so only its start goes into the
        // test's report.
        EXPECT_EQ(status, c.status) << c.pattern << ": " << error.substr(0, 300);
        if (!c.message.empty()) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 300);
        }
        if (c.status == Status::ScriptError) {
            EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        }
    }
}

// An error nothing in the game catches (here a root template that is not valid JSON, met when a
// scene is started directly) ends the run with one line and status 2, not an abort.
TEST_F(DriverTest, AnUnexpectedErrorEndsTheRunWithOneLine) {
    // A data folder made for this test, whose root template cannot be parsed.
    const auto data = testing_support::TestSources() / "app/data/BrokenRoot";
    const auto run = RunDriver("step\n", Args("--data '" + data.string() + "' --scene Empty"), work.root());
    EXPECT_EQ(run.exitCode, 2);
    // rfind with position 0 can only match at the very start, so this checks the beginning of the
    // output without searching the rest.
    EXPECT_EQ(run.err.rfind("longshot-headless: stopped by an unexpected error: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("LoadingOnce/LoadingOnce.json: not valid JSON"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(DriverTest, BadCommandLinesAreRefused) {
    EXPECT_EQ(RunDriver("", Args("--bogus 1"), work.root()).exitCode, 2);
    EXPECT_EQ(RunDriver("", Args("--clock yesterday"), work.root()).exitCode, 2);
    EXPECT_EQ(RunDriver("", Args("--level 3"), work.root()).exitCode, 2);
    // The accepted command line is the control: it uses the same Args, so the refusals above come
    // from the added options and not from the home folder.
    EXPECT_EQ(RunDriver("step\n", Args("--backend offline"), work.root()).exitCode, 0);
}

// Each refused with status 2 and a line naming what was wrong, before the game starts.
TEST_F(DriverTest, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::string arguments;
        std::string errorPart;
    };
    // Options without a value work as cases because Args puts them last, with nothing behind them
    // to be taken as the value. Level 0 and level 999 fail differently: 0 is not a valid number
    // for the option at all, while 999 is a number but lies beyond the 40 levels of a map.
    const std::vector<Case> cases = {
        {"--bogus", "unknown option --bogus"},
        {"--seed", "the option --seed needs a value"},
        {"--seed -1", "--seed needs a whole number"},
        {"--data /nonexistent", "the data folder \"/nonexistent\" does not exist"},
        {"--script '" + work.root().string() + "'", "is a folder"},
        {"--scene Nope", "the scene \"Nope\" could not be loaded"},
        {"--scene MissionTest --level 999", "--level 999 is not a level of a map (1 to 40"},
        {"--scene MissionTest --level 0", "--level needs a whole number of 1 or more"},
        {"--scene MissionTest --map Nope", "--map needs ChooseMapBtn1 to ChooseMapBtn4, not \"Nope\""},
        {"--scene MissionTest --map ChooseMapBtn5", "--map needs ChooseMapBtn1 to ChooseMapBtn4"},
        {"--any-level", "--any-level goes with --level"},
        {"--backend ftp://x", "--backend needs an http:// or https:// address, embedded or offline, not \"ftp://x\""},
        {"--backend", "the option --backend needs a value"},
        {"--device-id \"two words\"", "--device-id needs 1 to 128 characters with no blanks"},
        {"--device-id ''", "--device-id needs 1 to 128 characters"},
        {"--ads fill=2", "--ads fill must be a number from 0 to 1"},
        {"--ads fail=-0.1", "--ads fail must be a number from 0 to 1"},
        {"--ads latency=soon", "--ads latency must be a number from 0 to 3600, not \"soon\""},
        {"--ads fill=0.5,speed=2", "--ads \"speed=2\" is not fill=N, latency=N or fail=N"},
        {"--ads fill", "--ads \"fill\" is not fill=N, latency=N or fail=N"},
        {"--ads ''", "--ads needs fill=F,latency=S,fail=F (any of them) or none"},
    };
    for (const Case& c : cases) {
        // RunHeadless takes the arguments without a script, which leaves --script free for the
        // case that passes a folder.
        const auto run = testing_support::RunHeadless(Args(c.arguments), work.root() / "run");
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

TEST_F(DriverTest, LevelsBeyondAMapsNeedTheDevelopmentOption) {
    // Level 121 is past the 40 levels of a map and would be refused as 999 is above; --any-level
    // lets it through, and the mission then reports the number unchanged.
    const auto run = RunDriver("wait 0.1\nprint mission\n",
                               Args("--scene MissionTest --map ChooseMapBtn4 --level 121 --any-level"), work.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"level\":121"), std::string::npos) << run.out;
}

TEST_F(DriverTest, ALanguageTheGameHasNoTextsInIsNamedOnce) {
    const auto klingon =
        RunDriver("until scene Start\nprint text Text_Button_Setting\n", Args("--lang Klingon"), work.root());
    ASSERT_EQ(klingon.exitCode, 0) << klingon.err;
    EXPECT_NE(klingon.err.find("longshot-headless: the game has no texts in \"Klingon\"; it shows English\n"),
              std::string::npos)
        << klingon.err;
    // The same label is read in English, and equal output proves that the unknown language really
    // shows the English text and does not merely announce it.
    const auto english =
        RunDriver("until scene Start\nprint text Text_Button_Setting\n", Args("--lang English"), work.root());
    EXPECT_EQ(english.out, klingon.out);
    // These five languages have texts of their own, so the notice must not appear for them.
    for (const char* known : {"English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese"}) {
        const auto run = RunDriver("step\n", Args(std::string("--lang ") + known), work.root());
        EXPECT_EQ(run.err.find("no texts"), std::string::npos) << known << ": " << run.err;
    }
}

// Whichever command names an object that is not there, the check fails (1) with the line and
// the path, rather than some commands failing and others calling it a script error.
TEST_F(DriverTest, AMissingObjectIsAFailedCheckWhicheverCommandNamesIt) {
    // The visible and hidden checks are not in this list: for them a missing object is a valid
    // answer, as the next test shows.
    for (const std::string line : {"tap Nope", "drag Nope 10 0", "hold Nope 1", "slide Nope 0.5", "type Nope \"x\"",
                                   "print text Nope", "expect text Nope \"x\"", "expect text Nope ~ \"x\"",
                                   "print interactable Nope", "expect interactable Nope \"true\""}) {
        const auto run = RunDriver("step\n" + line + "\nquit\n", Args(), work.root());
        EXPECT_EQ(run.exitCode, 1) << line << "\n" << run.err;
        // The message repeats the script line as it was written, quotes included, and then names
        // the path alone.
        EXPECT_NE(run.err.find(":2: " + line + ": no such active object \"Nope\""), std::string::npos) << run.err;
    }
}

// An active object that is not a widget (the player, a soldier) is visible; a widget must be drawn too.
TEST_F(DriverTest, VisibleHoldsForAnActiveObjectThatIsNotAWidget) {
    // An object that does not exist counts as not visible, so "expect visible" reads false and
    // "until hidden" is met at once instead of failing for a missing object.
    const std::string script = R"(expect visible Player "true"
until visible Player 1
expect visible Nope "false"
until hidden Nope 1
)";
    auto run = RunDriver(script, Args("--scene MissionTest"), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The reverse check: the player stays active, so waiting for it to be hidden has to run out of
    // time.
    run = RunDriver("until hidden Player 0.5\n", Args("--scene MissionTest"), work.root());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(":1: until hidden Player 0.5: timed out"), std::string::npos) << run.err;
}

TEST_F(DriverTest, PrefsSetByScriptSurviveIntoTheNextRun) {
    // The script sets the values and ends without stepping a frame, so they must be saved even by
    // a run that never advances the game.
    ASSERT_EQ(RunDriver("set pref PlayerMoney int 250\nset pref Sensivity float 0.45\n", Args(), work.root()).exitCode,
              0);
    auto run = RunDriver("print pref PlayerMoney\nprint pref Sensivity\n", Args(), work.root());
    EXPECT_EQ(run.out, "250\n0.45\n");
}

// The first word of each entry of --help (an option, a command, a WHAT or a condition), by the
// heading it is listed under.
std::map<std::string, std::set<std::string>> HelpEntries(const std::string& help) {
    std::map<std::string, std::set<std::string>> entries;
    std::istringstream in(help);
    std::string line, heading;
    while (std::getline(in, line)) {
        // A heading starts in the first column and ends with a colon. Entries found before the
        // first heading are filed under an empty name.
        if (!line.empty() && line.back() == ':' && line[0] != ' ') heading = line;
        // Exactly two blanks mark an entry; lines indented deeper continue the one above and are
        // skipped.
        if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
            // For "  step [N]" the next blank is at 6, so 6 - 2 = 4 characters are taken: step.
            // Without another blank, find returns npos, and the oversized count makes substr take
            // the rest of the line.
            entries[heading].insert(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return entries;
}

TEST_F(DriverTest, HelpListsEveryOptionAndScriptCommand) {
    const auto run = testing_support::RunHeadless("--help", work.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto entries = HelpEntries(run.out);
    using Names = std::set<std::string>;
    // The sets must be equal, so an option or command added to or removed from the help has to be
    // changed here too. A renamed heading gives an empty set, which also fails.
    EXPECT_EQ(entries["Options:"],
              (Names{"--script", "--help", "--data", "--home", "--lang", "--os", "--seed", "--clock", "--backend",
                     "--device-id", "--ads", "--scene", "--map", "--level", "--any-level"}));
    EXPECT_EQ(entries["Script commands:"],
              (Names{"step",  "wait",   "until", "tap", "drag", "hold", "release", "slide",  "type", "key",
                     "pause", "resume", "clock", "set", "bot",  "ads",  "print",   "expect", "log",  "quit"}));
    EXPECT_EQ(entries["WHAT (print, expect):"],
              (Names{"scene", "text", "visible", "interactable", "pref", "windows", "mission", "audio", "notifications",
                     "opened", "time", "backend", "ads"}));
    EXPECT_EQ(entries["COND (until):"], (Names{"scene", "window", "visible", "hidden", "state", "text", "backend"}));
}

// docs/driver.md is the driver's written contract: whatever --help lists, it describes, and the
// README sends readers there.
TEST_F(DriverTest, TheWrittenContractCoversWhatHelpLists) {
    // The documents lie beside the folder of the tests, one level above the test sources.
    const auto root = testing_support::TestSources().parent_path();
    std::ifstream file(root / "docs" / "driver.md");
    ASSERT_TRUE(file) << "docs/driver.md is missing";
    // The empty braces make a default iterator, which marks the end of the stream, so the whole
    // file is read.
    const std::string doc((std::istreambuf_iterator<char>(file)), {});
    const auto run = testing_support::RunHeadless("--help", work.root());
    for (const auto& [heading, names] : HelpEntries(run.out)) {
        for (const std::string& name : names) {
            // Only the opening backtick is part of the search, so an entry written with its
            // arguments, such as `step [N]`, is found as well.
            EXPECT_NE(doc.find("`" + name), std::string::npos) << heading << " " << name << " is not in docs/driver.md";
        }
    }
    std::ifstream readme(root / "README.md");
    const std::string readmeText((std::istreambuf_iterator<char>(readme)), {});
    EXPECT_NE(readmeText.find("docs/driver.md"), std::string::npos);
}

// The back-end as a script sees it: unknown before the login, the session once it is there, and
// the device id of --device-id the one the service is asked about.
TEST_F(DriverTest, TheBackendSessionPrintsAsOneObject) {
    // The run fails by design: offline there is no login to wait for, so the until times out with
    // exit code 1. The print stands before it and its output is still complete. savedVersion is 0
    // here, while the fields that need a session are null.
    const auto offline =
        RunDriver("step 10\nprint backend\nuntil backend logged 1\n", Args("--backend offline"), work.root());
    EXPECT_EQ(offline.exitCode, 1) << offline.err;
    EXPECT_EQ(offline.out,
              "{\"logged\":false,\"playerId\":null,\"displayName\":null,\"country\":null,\"headIndex\":null,"
              "\"savedVersion\":0,\"cloudVersion\":null,\"headshotRank\":null,\"killRank\":null}\n");
    EXPECT_NE(offline.err.find("until backend logged 1: timed out after 1 s"), std::string::npos) << offline.err;

    // Must live through the run below, which logs in at its address; afterwards it still holds the
    // calls it received.
    testing_support::FakeService service;
    const auto run = RunDriver("until backend logged 10\nwait 1\nprint backend\n",
                               Args("--backend " + service.http.url() + " --device-id phone-B"), work.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Parsing the whole output also proves that nothing but the one object was printed.
    const auto printed = nlohmann::json::parse(run.out);
    EXPECT_EQ(printed["logged"], true);
    EXPECT_EQ(printed["playerId"], testing_support::kPlayer);
    EXPECT_EQ(printed["country"], "JP");
    EXPECT_EQ(printed["headshotRank"], 5);
    EXPECT_EQ(printed["killRank"], 10);
    EXPECT_EQ(printed["cloudVersion"], 0);
    EXPECT_TRUE(printed["displayName"].get<std::string>().starts_with("Player")) << run.out;
    EXPECT_GT(printed["headIndex"].get<int>(), 0);
    const auto logins = service.CallsTo("/v1/login");
    // Exactly one login, although the game ran on for a second after it.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(logins[0].body)["customId"], "phone-B");
    // The session ticket handed out by the service must not show up in the error output.
    EXPECT_EQ(run.err.find(testing_support::kTicket), std::string::npos);
}

} // namespace
