#include <gtest/gtest.h>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"

#include <string>
#include <vector>

#include "app/host/GameComponents.h"
#include "core/audio/AudioVolumeRunTimeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GunSoundVolumes.h"
#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

using namespace game;
using namespace platform;
using namespace testing_support;

namespace {

// Stands in for the soldier kit's gun.
class FakeGun : public GunSoundVolumes {
public:
    float bullet = 0.8f;
    float reload = 0.6f;
    float bulletSoundVolume() const override { return bullet; }
    void SetBulletSoundVolume(float v) override { bullet = v; }
    float reloadSoundVolume() const override { return reload; }
    void SetReloadSoundVolume(float v) override { reload = v; }
};

class AudioVolumeRunTimeManagerTest : public ::testing::Test {
protected:
    AudioVolumeRunTimeManagerTest() {
        PlayerPrefs::Install(&store);
        host::RegisterGameComponents(engine.registry());
        engine.registry().Register<FakeGun>("FakeGun");
    }
    ~AudioVolumeRunTimeManagerTest() override { PlayerPrefs::Install(nullptr); }

    GameObject* Make(nlohmann::json manager, bool withSource = true) {
        manager["type"] = "AudioVolumeRunTimeManager";
        nlohmann::json components = nlohmann::json::array();
        if (withSource) components.push_back({{"type", "AudioSource"}, {"playOnAwake", false}});
        components.push_back({{"type", "FakeGun"}});
        components.push_back(manager);
        auto tmpl =
            Template::FromJson({{"name", "Thing"}, {"components", components}}, "Test/Thing", "Test/Thing.json");
        return engine.InstantiateOrThrow(*tmpl);
    }
    void Switches(int music, int sound) {
        store.SetInt("IsMusicOn", music);
        store.SetInt("IsSoundOn", sound);
    }

    TempFolder data;
    PreferenceStore store{data.root() / "home" / "prefs.db"};
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(AudioVolumeRunTimeManagerTest, SourcesFollowTheirSwitch) {
    struct Case {
        bool isMusic;
        int music, sound;
        float target;
        float volume;
    };
    const std::vector<Case> cases = {
        {true, 1, 0, 1, 1},        {true, 0, 1, 1, 0},    {false, 0, 1, 1, 1}, {false, 1, 0, 1, 0},
        {false, 1, 1, 0.4f, 0.4f}, {true, 2, 1, 0.4f, 0}, {false, 1, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "isMusic " << c.isMusic << " music " << c.music << " sound " << c.sound);
        Switches(c.music, c.sound);
        GameObject* go = Make({{"isMusic", c.isMusic}, {"_targetVolume", c.target}});
        EXPECT_FLOAT_EQ(go->GetComponent<AudioSource>()->volume(), c.volume);
        auto* gun = go->GetComponent<FakeGun>();
        EXPECT_FLOAT_EQ(gun->bullet, 0.8f); // not a gun script: the gun is left alone
    }
    // Absent switches are on.
    store.DeleteAll();
    EXPECT_FLOAT_EQ(Make({{"isMusic", true}})->GetComponent<AudioSource>()->volume(), 1);
}

TEST_F(AudioVolumeRunTimeManagerTest, EnemyGunsGoSilentAndComeBackWithTheirOwnVolumes) {
    Switches(1, 0);
    GameObject* go = Make({{"isAIPlayerGunScript", true}});
    auto* gun = go->GetComponent<FakeGun>();
    auto* manager = go->GetComponent<AudioVolumeRunTimeManager>();
    EXPECT_FLOAT_EQ(gun->bullet, 0);
    EXPECT_FLOAT_EQ(gun->reload, 0);
    EXPECT_FLOAT_EQ(go->GetComponent<AudioSource>()->volume(), 0);

    Switches(1, 1); // the pause settings switch the sound on
    manager->OnVolumeChanged();
    EXPECT_FLOAT_EQ(gun->bullet, 0.8f);
    EXPECT_FLOAT_EQ(gun->reload, 0.6f);
    EXPECT_FLOAT_EQ(go->GetComponent<AudioSource>()->volume(), 1);

    // A soldier pooled away and back while the sound is off still gets its own volumes back.
    Switches(1, 0);
    manager->OnVolumeChanged();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(gun->bullet, 0);
    Switches(1, 1);
    manager->OnVolumeChanged();
    EXPECT_FLOAT_EQ(gun->bullet, 0.8f);
    EXPECT_FLOAT_EQ(gun->reload, 0.6f);
}

TEST_F(AudioVolumeRunTimeManagerTest, WithoutAnAudioSourceNothingChanges) {
    Switches(0, 0);
    GameObject* go = Make({{"isAIPlayerGunScript", true}}, false);
    EXPECT_FLOAT_EQ(go->GetComponent<FakeGun>()->bullet, 0.8f);
    go->GetComponent<AudioVolumeRunTimeManager>()->OnVolumeChanged();
    EXPECT_FLOAT_EQ(go->GetComponent<FakeGun>()->reload, 0.6f);
}

TEST_F(AudioVolumeRunTimeManagerTest, BadTargetVolumeIsADataError) {
    try {
        Make({{"_targetVolume", 3}});
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Test/Thing.json"), std::string::npos) << what;
        EXPECT_NE(what.find("_targetVolume"), std::string::npos) << what;
    }
}

} // namespace

TEST_F(AudioVolumeRunTimeManagerTest, TheVolumeEventReachesEveryEnabledSourceAndNotADisabledOne) {
    Switches(1, 1);
    GameObject* on = Make({{"isMusic", false}});
    GameObject* off = Make({{"isMusic", false}});
    off->SetActive(false);
    Switches(1, 0);
    game::EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(game::EventStringEnum::OnVolumeChanged);
    EXPECT_FLOAT_EQ(on->GetComponent<AudioSource>()->volume(), 0);
    EXPECT_FLOAT_EQ(off->GetComponent<AudioSource>()->volume(), 1); // unregistered while inactive
    engine.Destroy(on);
    engine.Step(1.0f / 60);
    // A destroyed source has left the bus: triggering again is harmless.
    game::EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(game::EventStringEnum::OnVolumeChanged);
}
