#include <gtest/gtest.h>

#include <string>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

class MenuScriptTest : public ::testing::Test {
protected:
    testing_support::TempFolder work;
    std::string Home() const { return "--home '" + (work.root() / "home").string() + "'"; }
};

TEST_F(MenuScriptTest, WindowsGoOnAndOffBothStacksThroughTaps) {
    const std::string script = R"(until scene Start
expect windows "main=[] popup=[] game=[]"
tap Button_Setting
expect windows "main=[Setting] popup=[] game=[]"
expect visible Setting "true"
expect visible Button_Reload "false"
expect visible Button_QuitGame "true"
tap Button_Music
expect pref IsMusicOn "0"
expect audio "Sound_Button"
slide Slider_Sensivity 0.02
expect text Text_SetValue "2"
expect pref Sensivity "0.02"
slide Slider_Sensivity 0.999
expect text Text_SetValue "99"
tap Button_Close
expect windows "main=[] popup=[] game=[]"
expect visible Setting "false"
tap Button_Setting
expect pref IsMusicOn "0"
tap Button_QuitGame
expect windows "main=[] popup=[QuitGame] game=[]"
expect visible Image_MiddleContent "true"
expect visible Image_DownContent "false"
tap Button_ContinuePlay
expect windows "main=[] popup=[] game=[]"
key back
until window QuitGame
tap @"Keep fighting"
expect windows "main=[] popup=[] game=[]"
)";
    auto run = RunDriver(script, Home(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MenuScriptTest, TheBackKeyTwiceWithinHalfASecondQuits) {
    // One press does nothing; a second press 0.6 s later starts a new window; a quick second
    // press quits, with the store flushed and the rest of the script not run.
    const std::string script = R"(until scene Start
key back
wait 0.6
key back
expect scene "Start"
key back
wait 0.3
expect scene "never reached"
)";
    auto run = RunDriver("set pref Marker int 7\n" + script, Home(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto again = RunDriver("expect pref Marker \"7\"\n", Home(), work.root());
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

TEST_F(MenuScriptTest, TheSplashTitleTurnsToTheDisplayLanguageOnTheFirstFrame) {
    auto run =
        RunDriver("print text Text_Title\nstep\nprint text Text_Title\n", Home() + " --lang Japanese", work.root());
    EXPECT_EQ(run.out, "LONGSHOT\nロングショット\n") << run.err;
}

TEST_F(MenuScriptTest, MenuTextsFollowTheDisplayLanguage) {
    struct Case {
        const char* lang;
        const char* settings;
    };
    for (const Case& c : {Case{"English", "Settings"}, Case{"Chinese", "设置"}, Case{"ChineseTraditional", "設定"},
                          Case{"Japanese", "設定"}, Case{"Portuguese", "Configurações"}}) {
        auto run =
            RunDriver("until scene Start\nprint text Text_Button_Setting\n", Home() + " --lang " + c.lang, work.root());
        EXPECT_EQ(run.out, std::string(c.settings) + "\n") << c.lang << run.err;
    }
}

} // namespace
