// Every audio source the game ships, in every scene and every template, follows one of the
// player's two switches: it is a channel of an AudioManager (music or effects), or its object
// carries an AudioVolumeRunTimeManager.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioVolumeRunTimeManager.h"
#include "core/audio/EnvironmentSoundEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GunSoundVolumes.h"
#include "platform/engine/Engine.h"
#include "platform/object/Template.h"
#include "support/TestEngine.h"
#include "support/TestHost.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<host::GameHost> Host(const testing_support::TempFolder& home, const std::string& scene = "") {
    return std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), scene, 20));
}

// What is wrong with how the sources in `sources` are governed ("" when nothing); `where` names
// the scene or template in the message.
std::string Ungoverned(platform::Engine& engine, const std::vector<platform::AudioSource*>& sources,
                       const std::string& where) {
    std::string problems;
    const auto problem = [&](const platform::GameObject& go, const std::string& what) {
        problems += where + ": " + go.path() + ": " + what + "\n";
    };
    const auto managers = engine.FindObjectsOfType<game::AudioManager>(true);
    for (platform::AudioSource* source : sources) {
        const platform::GameObject& go = source->gameObject();
        bool channel = false;
        for (const game::AudioManager* m : managers) {
            channel = channel || m->_musicAudioSource.get() == source || m->_soundAudioSource.get() == source;
        }
        if (channel) continue;
        const auto* follower = go.GetComponent<game::AudioVolumeRunTimeManager>();
        if (!follower) {
            problem(go, "an audio source that follows neither switch (no AudioVolumeRunTimeManager)");
            continue;
        }
        if (go.GetComponent<platform::GunSoundVolumes>() && !follower->isAIPlayerGunScript) {
            problem(go, "a soldier's gun whose AudioVolumeRunTimeManager is not marked isAIPlayerGunScript");
        }
        // A source that plays as it is enabled must have its volume set before it starts.
        if (source->playOnAwake && source->clip()) {
            for (const auto& c : go.components()) {
                if (c.get() == source) {
                    problem(go, "plays on awake before its AudioVolumeRunTimeManager has set its volume");
                    break;
                }
                if (c.get() == follower) break;
            }
        }
    }
    return problems;
}

// Ambient sounds need a source of their own to play on (which the check above then covers).
std::string AmbientWithoutSource(platform::Engine& engine, const std::string& where) {
    std::string problems;
    for (const auto* ambient : engine.FindObjectsOfType<game::EnvironmentSoundEffect>(true)) {
        if (!ambient->gameObject().GetComponent<platform::AudioSource>()) {
            problems += where + ": " + ambient->gameObject().path() + ": EnvironmentSoundEffect with no AudioSource\n";
        }
    }
    return problems;
}

std::vector<std::string> ShippedPaths(const std::string& under, bool templates) {
    std::vector<std::string> out;
    const fs::path data = testing_support::DataFolder();
    for (const auto& entry : fs::recursive_directory_iterator(data / under)) {
        if (entry.path().extension() != ".json") continue;
        std::string rel = fs::relative(entry.path(), data).replace_extension("").generic_string();
        // Text tables, settings, weapon records and kit items are not object templates.
        if (templates &&
            (rel.rfind("Scenes/", 0) == 0 || rel.rfind("Tips/", 0) == 0 || rel.rfind("WeaponDescription/", 0) == 0 ||
             rel.rfind("Config/", 0) == 0 || rel.rfind("Data/", 0) == 0 || rel.rfind("Kit/Items/", 0) == 0)) {
            continue;
        }
        out.push_back(templates ? rel : entry.path().stem().string());
    }
    return out;
}

TEST(AudioSwitchesDataTest, EverySourceOfEveryScene) {
    int sources = 0;
    for (const std::string& scene : ShippedPaths("Scenes", false)) {
        SCOPED_TRACE(scene);
        testing_support::TempFolder home;
        auto host = Host(home, scene);
        ASSERT_TRUE(host->Boot());
        host->Step();
        platform::Engine& engine = host->engine();
        const auto found = engine.FindObjectsOfType<platform::AudioSource>(true);
        sources += static_cast<int>(found.size());
        EXPECT_EQ(Ungoverned(engine, found, "scene " + scene) + AmbientWithoutSource(engine, "scene " + scene), "");
    }
    EXPECT_GT(sources, 8);
}

TEST(AudioSwitchesDataTest, EverySourceOfEveryTemplate) {
    testing_support::TempFolder home;
    auto host = Host(home);
    ASSERT_TRUE(host->Boot());
    platform::Engine& engine = host->engine();
    int sources = 0;
    for (const std::string& path : ShippedPaths("", true)) {
        auto tmpl = engine.resources().Load<platform::Template>(path);
        ASSERT_TRUE(tmpl) << path;
        platform::GameObject* go = engine.InstantiateOrThrow(*tmpl);
        const auto found = go->GetComponentsInChildren<platform::AudioSource>(true);
        sources += static_cast<int>(found.size());
        EXPECT_EQ(Ungoverned(engine, found, "template " + path), "");
        engine.Destroy(go);
        host->Step();
    }
    EXPECT_GT(sources, 20);
}

} // namespace
