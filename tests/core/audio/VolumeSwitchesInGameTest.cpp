// The music and sound switches flipped in the settings while the game runs, on the shipped
// scenes: what a player hears follows at once, for the objects already there and for those made
// afterwards (soldiers spawned, bullets fired).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/audio/AudioManager.h"
#include "mission/AIPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/ui/Button.h"
#include "support/TestEngine.h"
#include "support/TestHost.h"

namespace {

class VolumeSwitchesInGameTest : public ::testing::Test {
protected:
    void Start(const std::string& scene) {
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), scene, 20));
        ASSERT_TRUE(host->Boot());
    }
    platform::Engine& engine() { return host->engine(); }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += host::GameHost::kFrame) host->Step();
    }
    // A click on a button, as a finger's would be.
    void Press(const std::string& name) {
        for (platform::Button* b : engine().FindObjectsOfType<platform::Button>()) {
            if (b->gameObject().name() == name) {
                b->Press();
                host->Step();
                return;
            }
        }
        FAIL() << "no active button " << name;
    }
    // What was heard since the last call, comma-separated.
    std::string Heard() {
        std::string out;
        for (const std::string& clip : engine().Get<platform::Audio>().TakePlayed()) out += clip + ",";
        return out;
    }
    // Shots fired by the soldiers on the field now.
    int ShotsFired() {
        int shots = 0;
        for (platform::SoldierGun* gun : engine().FindObjectsOfType<platform::SoldierGun>()) shots += gun->shotsFired();
        return shots;
    }
    // Active sources on the soldiers, bullets and other objects at this volume (one back from
    // the pool re-reads the switches when it comes); the window root's two channels left out.
    int SourcesAtVolume(float volume) {
        int n = 0;
        for (platform::AudioSource* source : engine().FindObjectsOfType<platform::AudioSource>()) {
            const std::string& name = source->gameObject().name();
            if (name != "AudioSource_Music" && name != "AudioSource_Sound" && source->volume() == volume) ++n;
        }
        return n;
    }
    void KillTheSoldiers() {
        for (game::AIPlayer* soldier : engine().FindObjectsOfType<game::AIPlayer>()) {
            if (soldier->isAIDead) continue;
            soldier->ApplyDamage(1000);
            soldier->SetIsAIDead(true);
        }
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

TEST_F(VolumeSwitchesInGameTest, TheSoundSwitchInThePauseSettingsSilencesTheFightAtOnce) {
    Start("Scene1");
    Run(12);
    EXPECT_NE(Heard().find("Gun_"), std::string::npos) << "the soldiers fire at the idle player";

    Press("Button_Pause");
    Press("Button_Sound");
    EXPECT_EQ(host->store().GetInt("IsSoundOn", 1), 0);
    Press("Button_Close");
    Heard();
    const int before = ShotsFired();
    Run(20);
    EXPECT_GT(ShotsFired(), before);
    EXPECT_EQ(Heard(), "") << "guns, bullets striking, the player hurt: all silent";
    // Those that fall now fall silently, and those that come after them are silent from the start.
    KillTheSoldiers();
    Run(8);
    EXPECT_EQ(Heard(), "");
    EXPECT_EQ(SourcesAtVolume(1), 0);
    EXPECT_GT(SourcesAtVolume(0), 10);

    Press("Button_Pause");
    Press("Button_Sound");
    Press("Button_Close");
    EXPECT_EQ(host->store().GetInt("IsSoundOn", 0), 1);
    EXPECT_EQ(SourcesAtVolume(0), 0);
    // Every gun has its own volumes back.
    for (platform::SoldierGun* gun : engine().FindObjectsOfType<platform::SoldierGun>(true)) {
        EXPECT_FLOAT_EQ(gun->bulletSoundVolume(), 1);
        EXPECT_FLOAT_EQ(gun->reloadSoundVolume(), 1);
    }
}

// The menu's music follows the music switch at once, and only the music switch.
TEST_F(VolumeSwitchesInGameTest, TheMusicSwitchInTheMenuSettingsGovernsTheMusic) {
    Start("Start");
    Run(0.1);
    game::AudioManager* audio = game::AudioManager::instance.get();
    ASSERT_TRUE(audio);
    audio->PlayBackGroundMusic(game::MusicType::Music_MainInterface, true);
    EXPECT_EQ(Heard(), "Music_MainInterface,");

    Press("Button_Setting");
    Run(0.6);
    Heard();
    Press("Button_Music");
    EXPECT_EQ(host->store().GetInt("IsMusicOn", 1), 0);
    EXPECT_FLOAT_EQ(audio->_musicAudioSource->volume(), 0);
    Run(0.6);
    Press("Button_Sound");
    Run(0.6);
    Press("Button_Sound");
    EXPECT_EQ(Heard(), "Sound_Button,Sound_Button,")
        << "the clicks of the music switch and of the sound switch turning off";
    EXPECT_TRUE(audio->_musicAudioSource->isPlaying()) << "silenced, not stopped";
    Run(0.6);
    Press("Button_Music");
    EXPECT_EQ(Heard(), "Sound_Button,Music_MainInterface,");
}

} // namespace
