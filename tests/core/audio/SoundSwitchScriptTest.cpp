// The player's sound switch as a script meets it through the headless driver: `print audio`
// lists what a player would hear, so with the switch off a whole fight is silent.

#include <gtest/gtest.h>

#include <string>

#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

class SoundSwitchScriptTest : public ::testing::Test {
protected:
    std::string Home() const { return "--home '" + (work.root() / "home").string() + "'"; }
    // Stores the switches the way a player left them in an earlier session.
    void LeaveSwitches(int music, int sound) {
        const auto run = RunDriver("set pref IsMusicOn int " + std::to_string(music) + "\nset pref IsSoundOn int " +
                                       std::to_string(sound) + "\nquit\n",
                                   Home(), work.root() / "before");
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    testing_support::TempFolder work;
};

// Twenty-five seconds of a level-20 fight, the bot firing and soldiers firing back, then a shot
// past the last soldier the bot aimed at (the bot's own shots all find their soldier), which
// strikes what stands behind. The switches draw nothing from the random source, so both tests
// below see the same fight: the soldiers' guns heard with the sound on are fired, unheard, with
// it off.
constexpr const char* kFight = R"(step 2
bot on body
wait 25
bot off
hold Attack 0.5
release Attack
wait 1
print audio
expect mission ~ "\"kills\":[1-9]"
)";

TEST_F(SoundSwitchScriptTest, ALevelTwentyFightIsSilentWithTheSoundOff) {
    LeaveSwitches(1, 0);
    const auto run = RunDriver(kFight, Home() + " --scene Scene1 --map ChooseMapBtn1 --level 20", work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\n") << "nothing heard";
}

TEST_F(SoundSwitchScriptTest, ALevelTwentyFightIsHeardWithTheSoundOn) {
    LeaveSwitches(0, 1);
    const auto run = RunDriver(kFight, Home() + " --scene Scene1 --map ChooseMapBtn1 --level 20", work.root() / "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The start call, the soldiers' guns, bullets striking, a soldier falling, the HUD's buttons.
    for (const char* clip : {"Let_Us_Go", "Gun_", "Impact_", "Enemy_Death", "Sound_Button"}) {
        EXPECT_NE(run.out.find(clip), std::string::npos) << clip << " in " << run.out;
    }
}

// Every map has a sound of its own place between the fights, and it follows the switch too.
TEST_F(SoundSwitchScriptTest, EachMapPlaysItsAmbienceWhileTheSoundIsOn) {
    const struct {
        const char* scene;
        const char* map;
        const char* ambience;
    } maps[] = {{"Scene1", "ChooseMapBtn1", "Ambient_Wind"},
                {"Scene2", "ChooseMapBtn2", "Ambient_"},
                {"Scene3", "ChooseMapBtn3", "Ambient_Wind"},
                {"Scene4", "ChooseMapBtn4", "Ambient_"}};
    for (const int sound : {1, 0}) {
        LeaveSwitches(1, sound);
        for (const auto& m : maps) {
            SCOPED_TRACE(std::string(m.scene) + (sound ? " sound on" : " sound off"));
            const auto run = RunDriver("wait 20\nprint audio\n", Home() + " --scene " + m.scene + " --map " + m.map,
                                       work.root() / m.scene);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out.find(m.ambience) != std::string::npos, sound == 1) << run.out;
        }
    }
}

// Button clicks in the menus follow the switch, and switching it in the settings applies to the
// very next click.
TEST_F(SoundSwitchScriptTest, MenuClicksFollowTheSwitchAtOnce) {
    LeaveSwitches(1, 0);
    // The menu music starts half a second in; what is heard from then on is the clicks.
    const std::string script = R"(until scene Start
wait 0.6
print audio
tap Button_Setting
expect audio ""
tap Button_Sound
expect pref IsSoundOn "1"
wait 0.6
tap Button_Close
expect audio "Sound_Button"
wait 0.6
tap Button_Setting
tap Button_Sound
expect pref IsSoundOn "0"
expect audio "Sound_Button"
wait 0.6
tap Button_Close
expect audio ""
)";
    const auto run = RunDriver(script, Home(), work.root() / "run");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

} // namespace
