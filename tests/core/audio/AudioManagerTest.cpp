#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/host/GameComponents.h"
#include "core/audio/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavBytes.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace game;
using namespace platform;
using namespace testing_support;

namespace {

using Names = std::vector<std::string>;

const Names kClips = {"Sound_Button",       "Sound_HeadShoot", "Let_Us_Go",           "WinSound",           "LoseSound",
                      "Explosion_One_Shot", "Sound_GetCoin",   "Sound_FireInTheHole", "Music_MainInterface"};

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        PlayerPrefs::Install(&store);
        host::RegisterGameComponents(engine.registry());
    }
    ~AudioManagerTest() override { PlayerPrefs::Install(nullptr); }

    void WriteClips(const Names& names = kClips) {
        for (const auto& n : names) data.Write("Music/" + n + ".wav", SilentWav(n == "Music_MainInterface" ? 2 : 0.3));
    }
    // The manager as scenes carry it: the component on an object with the two channel children.
    AudioManager* Create() {
        const nlohmann::json channel = {{"type", "AudioSource"}, {"playOnAwake", false}};
        auto tmpl = Template::FromJson({{"name", "AudioManager"},
                                        {"components", {{{"type", "AudioManager"}}}},
                                        {"children",
                                         {{{"name", "AudioSource_Music"}, {"components", {channel}}},
                                          {{"name", "AudioSource_Sound"}, {"components", {channel}}}}}},
                                       "Test/AudioManager");
        return engine.InstantiateOrThrow(*tmpl)->GetComponent<AudioManager>();
    }
    Names Played() { return engine.Get<Audio>().TakePlayed(); }

    TempFolder data;
    PreferenceStore store{data.root() / "home" / "prefs.db"};
    Engine engine{Engine::Options{data.root(), 1}};
    LogCatcher log;
};

TEST_F(AudioManagerTest, WakesWithClipsChannelsAndSwitches) {
    WriteClips();
    AudioManager* m = Create();
    EXPECT_EQ(AudioManager::instance.get(), m);
    EXPECT_FALSE(m->isLoad);
    EXPECT_EQ(m->clipList.size(), kClips.size());
    ASSERT_TRUE(m->_musicAudioSource && m->_soundAudioSource);
    EXPECT_EQ(m->_musicAudioSource->gameObject().name(), "AudioSource_Music");
    EXPECT_EQ(m->_soundAudioSource->gameObject().name(), "AudioSource_Sound");
    EXPECT_EQ(m->GetSoundAudioClip(SoundType::Let_Us_Go)->name(), "Let_Us_Go");
    EXPECT_EQ(m->GetMusinAudioClip(MusicType::Music_MainInterface)->name(), "Music_MainInterface");
    EXPECT_TRUE(log.errors().empty());

    // The instance forgets a destroyed manager instead of pointing at it.
    engine.Destroy(&m->gameObject());
    StepFrames(engine, 1);
    EXPECT_FALSE(AudioManager::instance);
}

TEST_F(AudioManagerTest, SwitchesFollowTheStore) {
    WriteClips();
    struct Case {
        const char* label;
        std::optional<int> stored;
        bool on;
    };
    const std::vector<Case> cases = {{"absent", std::nullopt, true}, {"1", 1, true}, {"0", 0, false}, {"2", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        store.DeleteAll();
        if (c.stored) store.SetInt("IsMusicOn", *c.stored);
        AudioManager* m = Create();
        EXPECT_EQ(m->isMusicVolumeOn(), c.on);
        EXPECT_TRUE(m->isSoundVolumeOn());
        EXPECT_FLOAT_EQ(m->_musicAudioSource->volume(), c.on ? 1 : 0);
        EXPECT_FLOAT_EQ(m->_soundAudioSource->volume(), 1);
        // Writing the property re-reads the store whatever value is written.
        if (c.stored) store.SetInt("IsSoundOn", *c.stored);
        m->SetIsSoundVolumeOn(true);
        EXPECT_EQ(m->isSoundVolumeOn(), c.on);
        EXPECT_FLOAT_EQ(m->_soundAudioSource->volume(), c.on ? 1 : 0);
        store.SetInt("IsMusicOn", 1);
        m->SetIsMusicVolumeOn(false);
        EXPECT_TRUE(m->isMusicVolumeOn());
    }
}

TEST_F(AudioManagerTest, OneClipPlaysAtMostOncePerHalfSecondPeriod) {
    WriteClips();
    using S = SoundType;
    struct Case {
        const char* label;
        std::vector<std::pair<int, S>> plays; // frame of the manager's life, effect
        Names heard;
    };
    // The periods run from the manager's first frame: frames 1-30, 31-60, 61-90, ...
    const std::vector<Case> cases = {
        {"same clip twice in a period", {{2, S::Sound_Button}, {20, S::Sound_Button}}, {"Sound_Button"}},
        {"same clip at once", {{5, S::Sound_Button}, {5, S::Sound_Button}}, {"Sound_Button"}},
        {"two clips in a period", {{5, S::Sound_Button}, {5, S::Sound_GetCoin}}, {"Sound_Button", "Sound_GetCoin"}},
        {"next period", {{5, S::Sound_Button}, {40, S::Sound_Button}}, {"Sound_Button", "Sound_Button"}},
        {"periods do not start at a play",
         {{25, S::Sound_Button}, {35, S::Sound_Button}, {50, S::Sound_Button}},
         {"Sound_Button", "Sound_Button"}},
        {"only the last clip counts",
         {{5, S::Sound_Button}, {6, S::Sound_GetCoin}, {7, S::Sound_Button}, {8, S::Sound_Button}},
         {"Sound_Button", "Sound_GetCoin", "Sound_Button"}},
        {"before the first frame", {{0, S::WinSound}, {0, S::WinSound}, {15, S::WinSound}}, {"WinSound"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AudioManager* m = Create();
        int frame = 0;
        for (const auto& [at, sound] : c.plays) {
            StepFrames(engine, at - frame);
            frame = at;
            m->PlayEffect(sound);
        }
        EXPECT_EQ(Played(), c.heard);
        engine.Destroy(&m->gameObject());
        StepFrames(engine, 1);
    }
}

TEST_F(AudioManagerTest, PeriodTimeGrowsEveryFrame) {
    WriteClips();
    AudioManager* m = Create();
    StepFrames(engine, 12);
    EXPECT_NEAR(m->currentACTime, 0.2, 1e-4);
    m->PlayEffect(SoundType::Sound_Button);
    EXPECT_EQ(m->_currnetAC->name(), "Sound_Button");
    EXPECT_NEAR(m->currentACTime, 0.2, 1e-4); // a play does not restart the period
    StepFrames(engine, 20);
    EXPECT_FALSE(m->_currnetAC);
    EXPECT_LT(m->currentACTime, 0.05);
}

TEST_F(AudioManagerTest, SoundSwitchedOffSkipsEffects) {
    WriteClips();
    store.SetInt("IsSoundOn", 0);
    AudioManager* m = Create();
    m->PlayEffect(SoundType::Sound_Button);
    EXPECT_FALSE(m->_currnetAC); // skipped entirely, so nothing holds the period either
    EXPECT_TRUE(Played().empty());
    store.SetInt("IsSoundOn", 1);
    m->SetIsSoundVolumeOn(true);
    m->PlayEffect(SoundType::Sound_Button);
    EXPECT_EQ(Played(), (Names{"Sound_Button"}));
}

TEST_F(AudioManagerTest, MusicIsNotRestartedByTheSameClip) {
    WriteClips();
    AudioManager* m = Create();
    AudioSource* music = m->_musicAudioSource.get();
    m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
    EXPECT_TRUE(music->loop());
    StepFrames(engine, 90);
    m->PlayBackGroundMusic(MusicType::Music_MainInterface, false);
    EXPECT_TRUE(music->loop());
    EXPECT_NEAR(music->time(), 1.5, 1e-3);
    EXPECT_EQ(Played(), (Names{"Music_MainInterface"}));

    // Muted but still playing: left as it is.
    m->JustMuteGamingMusic(true);
    EXPECT_TRUE(music->isPlaying());
    m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(Played().empty());
    // Unmuted: the loop that went on silently is heard again, without starting over.
    m->JustMuteGamingMusic(false);
    EXPECT_EQ(Played(), (Names{"Music_MainInterface"}));
    EXPECT_NEAR(music->time(), 1.5, 1e-3);

    // Stopped: plays again from the start, unmuted.
    m->StopPlayGameingMusic();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(music->loop());
    m->PlayBackGroundMusic(MusicType::Music_MainInterface, false);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(Played(), (Names{"Music_MainInterface"}));
    // Once the clip has ended it plays again too.
    StepFrames(engine, 125);
    EXPECT_FALSE(music->isPlaying());
    m->PlayBackGroundMusic(MusicType::Music_MainInterface, false);
    EXPECT_EQ(Played(), (Names{"Music_MainInterface"}));
}

TEST_F(AudioManagerTest, MusicSwitchedOffPlaysSilently) {
    WriteClips();
    store.SetInt("IsMusicOn", 0);
    AudioManager* m = Create();
    m->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
    EXPECT_TRUE(m->_musicAudioSource->isPlaying());
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioManagerTest, MissingClipsAndChannelsAreLoggedNotFatal) {
    WriteClips({"Sound_Button", "Music_MainInterface"});
    data.Write("Music/Broken.wav", "RIFF");
    AudioManager* m = Create();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Music/Broken.wav"), std::string::npos) << log.errors()[0];
    log.Clear();
    m->PlayEffect(SoundType::WinSound);
    EXPECT_TRUE(Played().empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("no clip named \"WinSound\""), std::string::npos) << log.errors()[0];

    log.Clear();
    std::filesystem::remove(data.root() / "Music/Broken.wav");
    engine.resources().ClearCache();
    GameObject* bare = engine.CreateGameObject("BareAudio");
    AudioManager* lone = bare->AddComponent<AudioManager>();
    EXPECT_EQ(log.errors().size(), 2u); // one for each missing channel
    lone->PlayEffect(SoundType::Sound_Button);
    lone->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
    lone->StopPlayGameingMusic();
    lone->JustMuteGamingMusic(true);
    EXPECT_TRUE(Played().empty());
}

} // namespace
