#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/WavBytes.h"
#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace testing_support;

namespace {

using Names = std::vector<std::string>;

// A clip of exactly `seconds` at 100 frames a second.
std::shared_ptr<const AudioClip> ClipOf(const std::string& name, double seconds) {
    return std::make_shared<AudioClip>("Test/" + name, 1, 100,
                                       std::vector<std::int16_t>(static_cast<size_t>(seconds * 100 + 0.5)));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource* NewSource(std::shared_ptr<const AudioClip> clip) {
        auto* s = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    Names Played() { return engine.Get<Audio>().TakePlayed(); }

    TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    std::shared_ptr<const AudioClip> half = ClipOf("Half", 0.5);
    std::shared_ptr<const AudioClip> other = ClipOf("Other", 2);
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInUnscaledTime) {
    for (float timeScale : {1.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(timeScale);
        engine.time().timeScale = timeScale;
        AudioSource* s = NewSource(half);
        StepFrames(engine, 1);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0);
        StepFrames(engine, 15);
        EXPECT_NEAR(s->time(), 0.25, 1e-4);
        StepFrames(engine, 14); // 29 frames: just short of half a second
        EXPECT_TRUE(s->isPlaying());
        StepFrames(engine, 2);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0);
        // Playing again starts over.
        s->Play();
        StepFrames(engine, 29);
        EXPECT_TRUE(s->isPlaying());
    }
}

TEST_F(AudioSourceTest, LoopsPlayOnUntilStoppedOrLeftToFinish) {
    AudioSource* s = NewSource(half);
    s->SetLoop(true);
    s->Play();
    StepFrames(engine, 75); // two and a half rounds
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    // Leaving the loop lets the current round end.
    s->SetLoop(false);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    StepFrames(engine, 13);
    EXPECT_TRUE(s->isPlaying());
    StepFrames(engine, 3);
    EXPECT_FALSE(s->isPlaying());
    // A finished clip does not come back by looping again.
    s->SetLoop(true);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    StepFrames(engine, 40);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    EXPECT_EQ(Played(), (Names{"Half", "Half"})); // a loop is one play
}

TEST_F(AudioSourceTest, PauseHoldsThePlace) {
    AudioSource* s = NewSource(half);
    s->Play();
    StepFrames(engine, 12);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    StepFrames(engine, 60);
    EXPECT_NEAR(s->time(), 0.2, 1e-3);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    StepFrames(engine, 16);
    EXPECT_TRUE(s->isPlaying());
    // Play on a paused source goes on from where it was, without a new play.
    s->Pause();
    s->Play();
    EXPECT_NEAR(s->time(), 16.0 / 60 + 0.2, 1e-3);
    StepFrames(engine, 4);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Played(), (Names{"Half"}));
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveIsPlayingAlone) {
    AudioSource* s = NewSource(half);
    s->PlayOneShot(other);
    s->PlayOneShot(half, 0.5f);
    s->PlayOneShot(other);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(half);
    EXPECT_EQ(Played(), (Names{"Other", "Half", "Other", "Half", "Half"}));
    EXPECT_TRUE(Played().empty()); // taking clears the list
    s->PlayOneShot(nullptr);       // logged, nothing plays
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioSourceTest, OnlyAudiblePlaysAreRecorded) {
    AudioSource* s = NewSource(half);
    s->SetMute(true);
    s->Play();
    s->PlayOneShot(other);
    EXPECT_TRUE(s->isPlaying()); // a muted source still plays
    s->SetMute(false);           // heard from here on, but that is not a new play
    s->PlayOneShot(other, 0);
    s->SetVolume(0);
    s->PlayOneShot(other);
    s->Play();
    EXPECT_TRUE(Played().empty());
    s->SetVolume(7);
    EXPECT_FLOAT_EQ(s->volume(), 1);
    s->PlayOneShot(other, 0.1f);
    EXPECT_EQ(Played(), (Names{"Other"}));
}

// The music switched on while the music loops silently: it is heard from then on, so the record
// says so; a loop stopped, or left to end, before the switch is not.
TEST_F(AudioSourceTest, ASilentLoopIsRecordedWhenItBecomesAudible) {
    AudioSource* s = NewSource(half);
    s->SetLoop(true);
    s->SetVolume(0);
    s->Play();
    StepFrames(engine, 40);
    EXPECT_TRUE(Played().empty());
    s->SetVolume(0.5f);
    s->SetVolume(1); // louder, not a new start
    EXPECT_EQ(Played(), (Names{"Half"}));
    s->SetMute(true);
    s->SetMute(false); // heard again
    EXPECT_EQ(Played(), (Names{"Half"}));

    s->SetVolume(0);
    s->Stop();
    s->SetVolume(1);
    s->Play();
    s->SetVolume(0);
    s->SetLoop(false);
    s->SetVolume(1);
    EXPECT_EQ(Played(), (Names{"Half"})) << "the second Play only";
}

TEST_F(AudioSourceTest, InactiveOrDisabledSourcesPlayNothing) {
    AudioSource* s = NewSource(half);
    s->playOnAwake = false;
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(other);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false); // deactivating stops it
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_EQ(Played(), (Names{"Half"}));
}

TEST_F(AudioSourceTest, ChangingTheClipStopsIt) {
    AudioSource* s = NewSource(half);
    s->Play();
    s->SetClip(half);
    EXPECT_TRUE(s->isPlaying());
    s->SetClip(other);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DataSetsTheFieldsAndPlaysOnAwake) {
    data.Write("Sounds/Hum.wav", SilentWav(1));
    auto tmpl = Template::FromJson(
        {{"name", "Hummer"},
         {"components", {{{"type", "AudioSource"}, {"clip", "Sounds/Hum"}, {"volume", 0.5}, {"loop", true}}}}},
        "Test/Hummer");
    GameObject* go = engine.InstantiateOrThrow(*tmpl);
    auto* s = go->GetComponent<AudioSource>();
    EXPECT_EQ(s->clip()->name(), "Hum");
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Played(), (Names{"Hum"}));
    // Playing on awake happens each time it is enabled again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Played(), (Names{"Hum"}));

    const std::vector<std::pair<nlohmann::json, std::string>> bad = {
        {{{"type", "AudioSource"}, {"volume", 1.5}}, "volume"},
        {{{"type", "AudioSource"}, {"clip", "Sounds/Missing"}}, "Sounds/Missing"},
        {{{"type", "AudioSource"}, {"mute", "yes"}}, "mute"},
    };
    for (const auto& [component, key] : bad) {
        SCOPED_TRACE(key);
        auto t = Template::FromJson({{"name", "Bad"}, {"components", {component}}}, "Test/Bad", "Test/Bad.json");
        try {
            engine.InstantiateOrThrow(*t);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Test/Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(key), std::string::npos) << what;
        }
    }
}

// What reaches a back end, as the desktop mixer will see it.
class CallLog : public AudioBackend {
public:
    explicit CallLog(Names& calls) : calls_(calls) {}
    void Play(AudioSourceId id, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        Add("Play", id, clip->name() + " " + Num(volume) + (loop ? " loop" : ""));
    }
    void PlayOneShot(AudioSourceId id, const std::shared_ptr<const AudioClip>& clip, float v, float scale) override {
        Add("PlayOneShot", id, clip->name() + " " + Num(v) + " x" + Num(scale));
    }
    void Stop(AudioSourceId id) override { Add("Stop", id, ""); }
    void SetPaused(AudioSourceId id, bool paused) override { Add("SetPaused", id, paused ? "true" : "false"); }
    void SetVolume(AudioSourceId id, float volume) override { Add("SetVolume", id, Num(volume)); }
    void SetLoop(AudioSourceId id, bool loop) override { Add("SetLoop", id, loop ? "true" : "false"); }
    void Release(AudioSourceId id) override { Add("Release", id, ""); }

private:
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    void Add(const std::string& what, AudioSourceId id, const std::string& args) {
        calls_.push_back(what + "(" + std::to_string(id) + (args.empty() ? "" : " " + args) + ")");
    }
    Names& calls_;
};

TEST_F(AudioSourceTest, TheBackEndHearsEveryChange) {
    Names calls;
    engine.Get<Audio>().SetBackend(std::make_unique<CallLog>(calls));
    EXPECT_EQ(engine.Get<Audio>().recorder(), nullptr);
    AudioSource* s = NewSource(half);
    s->SetVolume(0.5f); // nothing to tell before the first play
    s->Play();
    s->SetMute(true);
    s->PlayOneShot(other, 0.5f);
    s->SetMute(false);
    s->SetLoop(true);
    s->Pause();
    s->UnPause();
    s->Stop();
    engine.Destroy(&s->gameObject());
    StepFrames(engine, 1);
    EXPECT_EQ(calls, (Names{"Play(1 Half 0.5)", "SetVolume(1 0)", "PlayOneShot(1 Other 0 x0.5)", "SetVolume(1 0.5)",
                            "SetLoop(1 true)", "SetPaused(1 true)", "SetPaused(1 false)", "Stop(1)", "Stop(1)",
                            "Release(1)"}));
    EXPECT_TRUE(engine.Get<Audio>().TakePlayed().empty());
}

} // namespace
