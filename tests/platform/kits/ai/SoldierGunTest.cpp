#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/WavBytes.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierFixture.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/object/DataError.h"

using namespace platform;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

class SoldierGunTest : public kittest::SoldierFixture {
protected:
    // A soldier facing the player (at +Z), aiming at it.
    SoldierGun* ArmedSoldier(const kittest::json& gunFields = kittest::json::object()) {
        GameObject* go = MakeSoldier({0, 0, 0}, {{"SoldierGun", gunFields}});
        go->GetComponent<SoldierAiming>()->SetAiming(true);
        StepFrames(engine, 2);
        return go->GetComponent<SoldierGun>();
    }
    Vector3 Chest() const { return player->transform().position() + Vector3{0, 1.2f, 0}; }
};

TEST_F(SoldierGunTest, EveryPelletGoesThroughTheHookAroundTheLineToTheTarget) {
    struct Case {
        int pellets;
        float inaccuracy;
        bool highQuality;
    };
    for (const Case c : {Case{1, 0, false}, Case{1, 3, false}, Case{6, 5, false}, Case{6, 5, true}}) {
        SCOPED_TRACE(testing::Message() << c.pellets << " pellets, " << c.inaccuracy << " degrees, hq "
                                        << c.highQuality);
        RecordShots();
        shots.clear();
        SoldierGun* gun = ArmedSoldier({{"pelletsPerShot", c.pellets}, {"inaccuracy", c.inaccuracy}});
        gun->GetComponent<SoldierAiming>()->highQuality = c.highQuality;
        ASSERT_TRUE(gun->Fire());
        ASSERT_EQ(static_cast<int>(shots.size()), c.pellets);
        const float spread = c.inaccuracy * (c.highQuality ? 0.5f : 1.0f);
        float widest = 0;
        for (const kittest::Shot& s : shots) {
            EXPECT_EQ(s.bullet, "Game/Bullet");
            EXPECT_LT(Vector3::Distance(s.position, gun->muzzle().position()), 1e-5f);
            const float off = Vector3::Angle(s.rotation * Vector3::forward(), Chest() - s.position);
            EXPECT_LE(off, spread * 1.415f + 0.05f);
            widest = std::max(widest, off);
            // Roll stays 0: the bullet's right vector is level when the target is about level.
            EXPECT_NEAR((s.rotation * Vector3::right()).y, 0, 0.05f);
        }
        if (c.inaccuracy > 0 && c.pellets > 1) {
            EXPECT_GT(widest, spread * 0.2f);
        }
        engine.Destroy(&gun->gameObject());
        StepFrames(engine, 1);
    }
}

TEST_F(SoldierGunTest, AtTargetsOutsideTheFiringAngleItFiresAlongTheMuzzle) {
    RecordShots();
    GameObject* go = MakeSoldier({0, 0, 0}, {{"SoldierGun", {{"inaccuracy", 0}, {"maxFiringAngle", 20}}}});
    auto* gun = go->GetComponent<SoldierGun>();
    auto* aiming = go->GetComponent<SoldierAiming>();
    aiming->turnSpeed = 1;                       // it cannot turn in time
    player->transform().SetPosition({10, 0, 0}); // 90 degrees to its right
    StepFrames(engine, 1);
    ASSERT_TRUE(gun->Fire());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_LT(Vector3::Angle(shots[0].rotation * Vector3::forward(), gun->muzzle().forward()), 0.01f);
}

TEST_F(SoldierGunTest, WithoutAHookTheGunInstancesTheBullet) {
    SoldierGun* gun = ArmedSoldier({{"inaccuracy", 0}});
    ASSERT_TRUE(gun->Fire());
    GameObject* bullet = engine.Find("Bullet");
    ASSERT_TRUE(bullet);
    EXPECT_LT(Vector3::Distance(bullet->transform().position(), gun->muzzle().position()), 1e-4f);
    EXPECT_LT(Vector3::Angle(bullet->transform().forward(), Chest() - bullet->transform().position()), 0.1f);
    // A gun's own hook wins over the engine's.
    int own = 0, engineWide = 0;
    SoldierGun::SetShotHook(engine, [&](const Template&, Vector3, Quaternion) -> GameObject* {
        ++engineWide;
        return nullptr;
    });
    gun->shotHook = [&](const Template&, Vector3, Quaternion) -> GameObject* {
        ++own;
        return nullptr;
    };
    StepSeconds(engine, 0.2);
    ASSERT_TRUE(gun->Fire());
    EXPECT_EQ(own, 1);
    EXPECT_EQ(engineWide, 0);
}

TEST_F(SoldierGunTest, BurstsKeepTheRateOfFireAndTheMagazineForcesAReload) {
    RecordShots();
    SoldierGun* gun = ArmedSoldier({{"fireRate", 10}, {"magazineSize", 7}, {"reloadTime", 1.5f}});
    int reloads = 0;
    gun->onReloaded.Add([&] { ++reloads; });
    gun->StartBurst(5);
    EXPECT_TRUE(gun->isFiring());
    StepSeconds(engine, 0.25);
    EXPECT_EQ(shots.size(), 3u); // at 0, 0.1 and 0.2 s
    StepSeconds(engine, 0.5);
    EXPECT_EQ(shots.size(), 5u);
    EXPECT_FALSE(gun->isFiring());
    EXPECT_EQ(gun->ammo(), 2);

    gun->StartBurst(5); // only two left
    StepSeconds(engine, 0.5);
    EXPECT_EQ(shots.size(), 7u);
    EXPECT_TRUE(gun->isReloading());
    EXPECT_FALSE(gun->isFiring());
    EXPECT_FALSE(gun->Fire());
    StepSeconds(engine, 1.0);
    EXPECT_TRUE(gun->isReloading());
    StepSeconds(engine, 0.6);
    EXPECT_FALSE(gun->isReloading());
    EXPECT_EQ(gun->ammo(), 7);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(gun->Fire());
    EXPECT_EQ(gun->shotsFired(), 8);
}

TEST_F(SoldierGunTest, ARandomBurstTakesEverySizeFromTheShortestToTheLongest) {
    RecordShots();
    SoldierGun* gun = ArmedSoldier({{"minBurst", 2}, {"maxBurst", 4}, {"fireRate", 30}, {"magazineSize", 1000}});
    std::map<std::size_t, int> bursts; // shots in a burst -> bursts of that size
    for (int i = 0; i < 60; ++i) {
        shots.clear();
        gun->StartBurst();
        StepSeconds(engine, 0.5);
        ++bursts[shots.size()];
    }
    // Both ends occur (an off-by-one in the random range loses one), and nothing outside them.
    std::vector<std::size_t> sizes;
    for (const auto& [size, count] : bursts) sizes.push_back(size);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 3, 4}));
}

TEST_F(SoldierGunTest, ADisabledGunDoesNotFire) {
    RecordShots();
    SoldierGun* gun = ArmedSoldier();
    gun->StartBurst(3);
    gun->SetEnabled(false);
    StepSeconds(engine, 1);
    EXPECT_FALSE(gun->Fire());
    EXPECT_TRUE(shots.empty());
}

TEST_F(SoldierGunTest, TheMuzzleFlashShowsOnTheMuzzleForItsTime) {
    data.WriteJson("Game/Flash.json", {{"name", "Flash"}});
    RecordShots();
    SoldierGun* gun = ArmedSoldier({{"muzzleFlash", "Game/Flash"}, {"flashTime", 0.1f}});
    ASSERT_TRUE(gun->Fire());
    Transform* flash = gun->muzzle().Find("Flash");
    ASSERT_TRUE(flash);
    EXPECT_NEAR(flash->localEulerAngles().y, 90, 0.01f);
    Ref<GameObject> ref(&flash->gameObject());
    StepSeconds(engine, 0.05);
    EXPECT_TRUE(ref);
    StepSeconds(engine, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(SoldierGunTest, SoundVolumesStayWithinRange) {
    SoldierGun* gun = ArmedSoldier({{"bulletSoundVolume", 0.4f}, {"reloadSoundVolume", 0.7f}});
    GunSoundVolumes& volumes = *gun;
    EXPECT_FLOAT_EQ(volumes.bulletSoundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(volumes.reloadSoundVolume(), 0.7f);
    volumes.SetBulletSoundVolume(3);
    volumes.SetReloadSoundVolume(-1);
    EXPECT_FLOAT_EQ(volumes.bulletSoundVolume(), 1);
    EXPECT_FLOAT_EQ(volumes.reloadSoundVolume(), 0);
}

TEST_F(SoldierGunTest, FiringAndReloadingSoundOnTheGunsAudioSource) {
    data.Write("Sounds/Fire.wav", testing_support::SilentWav(0.2));
    data.Write("Sounds/Reload.wav", testing_support::SilentWav(0.5));
    RecordShots();
    GameObject* go = MakeSoldier(
        {0, 0, 0},
        {{"SoldierGun", {{"fireSound", "Sounds/Fire"}, {"reloadSound", "Sounds/Reload"}, {"magazineSize", 2}}},
         {"AudioSource", {{"playOnAwake", false}}}});
    auto* gun = go->GetComponent<SoldierGun>();
    StepFrames(engine, 1);
    RecordingAudioBackend* heard = engine.Get<Audio>().recorder();
    ASSERT_TRUE(heard);
    heard->TakePlayed();
    gun->StartBurst(2);
    StepSeconds(engine, 0.5);
    EXPECT_EQ(heard->TakePlayed(), (std::vector<std::string>{"Fire", "Fire", "Reload"}));
    // A silenced gun (the player's sound switch) is not heard.
    gun->SetBulletSoundVolume(0);
    StepSeconds(engine, 3);
    ASSERT_TRUE(gun->Fire());
    EXPECT_TRUE(heard->TakePlayed().empty());
}

TEST_F(SoldierGunTest, BadGunDataIsNamed) {
    struct Case {
        kittest::json fields;
        std::string key;
    };
    const std::vector<Case> cases = {
        {{{"pelletsPerShot", 0}}, "pelletsPerShot"},      {{{"fireRate", 0}}, "fireRate"},
        {{{"minBurst", 4}, {"maxBurst", 2}}, "maxBurst"}, {{{"magazineSize", 0}}, "magazineSize"},
        {{{"bullet", "Game/NoSuchBullet"}}, "bullet"},    {{{"bulletSpawnPoint", "Model/Nowhere"}}, "bulletSpawnPoint"},
    };
    for (const Case& c : cases) {
        try {
            MakeSoldier({0, 0, 0}, {{"SoldierGun", c.fields}});
            ADD_FAILURE() << "accepted " << c.fields.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("SoldierGun"), std::string::npos) << e.what();
        }
    }
}

} // namespace
