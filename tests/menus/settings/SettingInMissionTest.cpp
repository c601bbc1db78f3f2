// The pause window of a mission, played through the headless driver: every control of it is
// tapped where a finger would tap it, over the HUD and its look pad.

#include <gtest/gtest.h>

#include <string>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

namespace {

struct MapCase {
    const char* scene;
    const char* map;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MapCase; failures then name the scene instead of dumping bytes.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.scene; }

class SettingInMissionTest : public ::testing::TestWithParam<MapCase> {
protected:
    testing_support::TempFolder work;
};

TEST_P(SettingInMissionTest, EveryControlOfThePauseWindowTakesItsTap) {
    // The steps build on each other and on a fresh home folder, so their order matters. The clock
    // proves the pause: two seconds run off 600 before the window opens, and 598 is still there
    // after all the taps. Reload then starts again at 600. A tap on a slider also sets it, which
    // gives 0.5, 2.55 and 80.
    const std::string script = R"(wait 2
tap Button_Pause
expect windows "main=[] popup=[] game=[Setting]"
expect visible Button_MoreGame "false"
expect visible Button_QuitGame "false"
tap Button_Music
expect pref IsMusicOn "0"
tap Button_Sound
expect pref IsSoundOn "0"
expect visible Image_CrossHair "false"
tap Button_CrossHair
expect pref IsNeedCrossHair "1"
expect visible Image_CrossHair "true"
tap Button_CrossHair
expect pref IsNeedCrossHair "0"
expect visible Image_CrossHair "false"
tap Button_AIQuality
expect pref HighAIQuality "1"
tap Slider_Sensivity
expect text Text_SetValue "50"
expect pref Sensivity "0.5"
tap Slider_MouseSensitivity
expect text Text_MouseSensitivityValue "2.55"
tap Button_InvertY
expect pref InvertY "1"
tap Slider_FieldOfView
expect text Text_FieldOfViewValue "80"
expect pref FieldOfView "80"
tap Button_Close
expect windows "main=[] popup=[] game=[]"
expect mission ~ "\"timeLeft\":598"
tap Button_Pause
tap Button_Reload
step 3
expect windows "main=[] popup=[] game=[]"
expect mission ~ "\"timeLeft\":600"
tap Button_Pause
tap Button_BackMainIn
until scene Start 10
)";
    const MapCase& c = GetParam();
    const std::string args =
        "--home '" + (work.root() / "home").string() + "' --scene " + c.scene + " --map " + c.map + " --level 3";
    const auto run = testing_support::RunDriver(script, args, work.root());
    // The expectations are judged in the driver's run, so the exit code is the only verdict here.
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The scene name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Maps, SettingInMissionTest,
                         ::testing::Values(MapCase{"Scene1", "ChooseMapBtn1"}, MapCase{"Scene2", "ChooseMapBtn2"},
                                           MapCase{"Scene3", "ChooseMapBtn3"}, MapCase{"Scene4", "ChooseMapBtn4"}),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
