#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/host/GameComponents.h"
#include "core/audio/EnvironmentSoundEffect.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/WavBytes.h"
#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace game;
using namespace platform;
using namespace testing_support;

namespace {

class EnvironmentSoundEffectTest : public ::testing::Test {
protected:
    EnvironmentSoundEffectTest() {
        host::RegisterGameComponents(engine.registry());
        data.Write("Sounds/Wind.wav", SilentWav(1));
        data.Write("Sounds/Bird.wav", SilentWav(1));
    }

    GameObject* Make(nlohmann::json effect, bool withSource = true) {
        effect["type"] = "EnvironmentSoundEffect";
        nlohmann::json components = nlohmann::json::array();
        if (withSource) components.push_back({{"type", "AudioSource"}, {"playOnAwake", false}});
        components.push_back(effect);
        auto tmpl =
            Template::FromJson({{"name", "Ambient"}, {"components", components}}, "Test/Ambient", "Test/Ambient.json");
        return engine.InstantiateOrThrow(*tmpl);
    }

    TempFolder data;
    Engine engine{Engine::Options{data.root(), 7}};
    LogCatcher log;
};

TEST_F(EnvironmentSoundEffectTest, PlaysARandomClipAfterEachRandomWait) {
    Make({{"_effectSoundClipList", {"Sounds/Wind", "Sounds/Bird"}}, {"minTime", 2}, {"maxTime", 4}});
    RecordingAudioBackend& recorder = *engine.Get<Audio>().recorder();
    std::vector<int> playFrames;
    std::set<std::string> heard;
    for (int frame = 1; frame <= 60 * 120; ++frame) {
        engine.Step(kFrame);
        for (const auto& name : recorder.TakePlayed()) {
            playFrames.push_back(frame);
            heard.insert(name);
        }
    }
    // Two minutes of waits of 2 to 4 s, each followed by one clip.
    ASSERT_GE(playFrames.size(), 30u);
    ASSERT_LE(playFrames.size(), 60u);
    EXPECT_GE(playFrames[0], 2 * 60);
    EXPECT_LE(playFrames[0], 4 * 60 + 2);
    for (size_t i = 1; i < playFrames.size(); ++i) {
        const int gap = playFrames[i] - playFrames[i - 1];
        EXPECT_GE(gap, 2 * 60 - 1) << i;
        EXPECT_LE(gap, 4 * 60 + 1) << i;
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Bird", "Wind"}));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(EnvironmentSoundEffectTest, TheSameSeedPlaysTheSameWay) {
    auto run = [](const std::filesystem::path& root) {
        Engine e{Engine::Options{root, 42}};
        host::RegisterGameComponents(e.registry());
        auto tmpl = Template::FromJson(
            {{"name", "Ambient"},
             {"components",
              {{{"type", "AudioSource"}},
               {{"type", "EnvironmentSoundEffect"}, {"_effectSoundClipList", {"Sounds/Wind", "Sounds/Bird"}}}}}},
            "Test/Ambient");
        e.InstantiateOrThrow(*tmpl);
        std::vector<std::string> log;
        for (int frame = 1; frame <= 60 * 60; ++frame) {
            e.Step(kFrame);
            for (const auto& name : e.Get<Audio>().TakePlayed()) log.push_back(std::to_string(frame) + name);
        }
        return log;
    };
    const auto first = run(data.root());
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run(data.root()));
}

TEST_F(EnvironmentSoundEffectTest, NoClipsNeverPlaysNorFails) {
    Make({});
    Make({{"_effectSoundClipList", nlohmann::json::array()}}, false);
    StepSeconds(engine, 60);
    EXPECT_TRUE(engine.Get<Audio>().TakePlayed().empty());
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(EnvironmentSoundEffectTest, BadDataIsReported) {
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {{{"minTime", -1}}, "minTime"},
        {{{"minTime", 6}, {"maxTime", 3}}, "maxTime"},
        {{{"_effectSoundClipList", {"Sounds/Nothing"}}}, "Sounds/Nothing"},
    };
    for (const auto& [fields, key] : cases) {
        SCOPED_TRACE(key);
        try {
            Make(fields);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Test/Ambient.json"), std::string::npos) << what;
            EXPECT_NE(what.find(key), std::string::npos) << what;
        }
    }
}

} // namespace
