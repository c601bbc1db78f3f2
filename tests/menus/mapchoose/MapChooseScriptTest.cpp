// The main menu played through the headless driver, as a player taps it.

#include <gtest/gtest.h>

#include <string>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

// Plays the main menu by handing command scripts to RunDriver, then judges each run by its exit
// code or, for the languages, by the text it printed. A script runs from top to bottom: stored
// prefs are set before the start scene is awaited, then taps, waits and expects follow. Runs
// within one test share the folder named by Home(), so a pref that matters is set again in the
// script that needs it. The short wait after ChooseMapBtn1 appears gives the panel time to apply
// the stored map before it is read.
class MapChooseScriptTest : public ::testing::Test {
protected:
    testing_support::TempFolder work;
    std::string Home() const { return "--home '" + (work.root() / "home").string() + "'"; }
};

// With nothing stored, map 1 is selected and just the first level of a map is open. The tap on the
// locked Level2 must therefore change nothing, which the final mission check proves: level 1 of
// map 2 is played, in Scene2. The back key pressed during loading must leave the window lists as
// they were.
TEST_F(MapChooseScriptTest, MapTwoLevelOneIsPlayedThroughTheLoadingWindow) {
    const std::string script = R"(until scene Start
step 2
expect visible MapLevelChoose "false"
tap Button_Map
until visible ChooseMapBtn1
wait 0.1
expect visible ChooseMapBtn1/Image_Selected "true"
tap ChooseMapBtn2
expect pref ChooseMapName "ChooseMapBtn2"
expect visible ChooseMapBtn2/Image_Selected "true"
expect visible ChooseMapBtn1/Image_Selected "false"
expect text Level1/Text_Level "2-1"
expect interactable Level1 "true"
expect interactable Level2 "false"
expect interactable Level20 "false"
expect interactable Level40 "false"
tap Level2
tap Button_Play
expect windows "main=[Loading] popup=[] game=[]"
expect text Text_Tips ~ "^Tips:"
expect visible TopPlane "false"
key back
expect windows "main=[Loading] popup=[] game=[]"
until scene Scene2
wait 1
expect mission ~ "\"level\":1,"
)";
    const auto run = RunDriver(script, Home(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The number stored under a map's name is the highest level reached: 6 leaves Level6 open and
// Level7 locked. Tapping Level4 then shows that an earlier level can replace the preselected one,
// since the mission reports level 4 in Scene3.
TEST_F(MapChooseScriptTest, ThePanelReopensOnTheMapAndLevelReachedLast) {
    // Play opens the panel first; the map chosen last and its highest level come back.
    const std::string script = R"(set pref ChooseMapName string ChooseMapBtn3
set pref ChooseMapBtn3 int 6
until scene Start
step 2
tap Button_Play
until visible ChooseMapBtn1
wait 0.1
step 3
expect visible ChooseMapBtn3/Image_Selected "true"
expect text Level6/Text_Level "3-6"
expect interactable Level6 "true"
expect interactable Level7 "false"
tap Level4
tap Button_Play
until scene Scene3
wait 1
expect mission ~ "\"level\":4,"
)";
    const auto run = RunDriver(script, Home(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The banner is hidden while the quit window stands over the bare menu, but shown when Setting
// lies beneath it, where Button_DownLeaveGame takes the place of Button_LeaveGame. The last expect
// can never hold, so exit code 0 means that leaving ended the run before the script got there.
TEST_F(MapChooseScriptTest, TheBackKeyOnTheMenuAsksToQuit) {
    const std::string script = R"(until scene Start
key back
expect windows "main=[] popup=[QuitGame] game=[]"
expect ads ~ "\"bannerShown\":false"
tap Button_ContinuePlay
expect windows "main=[] popup=[] game=[]"
tap Button_Setting
expect windows "main=[Setting] popup=[] game=[]"
wait 1
key back
expect windows "main=[Setting] popup=[QuitGame] game=[]"
expect ads ~ "\"bannerShown\":true"
expect visible Button_LeaveGame "false"
tap Button_DownLeaveGame
wait 0.5
expect scene "never reached"
)";
    const auto run = RunDriver(script, Home(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// While the wheel spins the back key is the wheel's: no quit window until the prize shows.
TEST_F(MapChooseScriptTest, TheBackKeyWaitsForALuckyDrawSpin) {
    // The first back key falls about a second into the spin and must leave LuckDrawPlane as the
    // one popup. The second comes after the reward is visible, and QuitGame then stands in the
    // list instead of LuckDrawPlane.
    const std::string script = R"(until scene Start
step 2
tap Button_LuckDraw
until window LuckDrawPlane
tap CommonLuckDraw/Button_LuckDraw
wait 1
key back
wait 1
expect windows "main=[] popup=[LuckDrawPlane] game=[]"
until visible RecieveReward 40
wait 1
key back
expect windows "main=[] popup=[QuitGame] game=[]"
)";
    const auto run = RunDriver(script, Home(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MapChooseScriptTest, TheLobbyButtonGoesBackToTheBareMenuAndTheCardShowsTheFlag) {
    const std::string script = R"(set pref SelfCountryCode string JP
until scene Start
step 2
expect visible Image_Country "true"
expect text Text_Num "0"
expect visible Button_VideoReward "false"
expect visible Button_Rank "false"
expect visible Button_MoreGame "false"
tap Button_Map
until visible ChooseMapBtn1
wait 0.1
expect visible Image_LevelBG "true"
tap Button_Lobby
expect visible MapLevelChoose "false"
expect visible Image_LevelBG "false"
)";
    const auto run = RunDriver(script, Home(), work.root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // This run uses the same home as the one before, so the script overwrites the JP stored there.
    // XX has no flag to draw, and the image must stay hidden.
    const auto unknown = RunDriver(
        "set pref SelfCountryCode string XX\nuntil scene Start\nstep 2\nexpect visible Image_Country \"false\"\n",
        Home() + " --backend offline", work.root() / "unknown"); // the service would give a country
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err;
}

TEST_F(MapChooseScriptTest, MapNamesAndButtonsFollowTheDisplayLanguage) {
    struct Case {
        const char* lang;
        const char* play;
        const char* harbour;
    };
    for (const Case& c : {Case{"English", "Play", "Harbour"}, Case{"Chinese", "开始游戏", "港口"},
                          Case{"ChineseTraditional", "開始遊戲", "港口"}, Case{"Japanese", "プレイ", "港湾"},
                          Case{"Portuguese", "Jogar", "Porto"}}) {
        const auto run =
            RunDriver("until scene Start\nstep 2\ntap Button_Map\nuntil visible ChooseMapBtn1\nwait 0.1\nprint text "
                      "Text_Button_Play\nprint text ChooseMapBtn2/MapName/Text_MapName\n",
                      Home() + " --lang " + c.lang, work.root() / c.lang);
        // The whole output is compared, so exactly two lines may be printed, the play button's
        // text first and map 2's name second.
        EXPECT_EQ(run.out, std::string(c.play) + "\n" + c.harbour + "\n") << c.lang << run.err;
    }
}

} // namespace
