#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FpsFixture.h"
#include "platform/audio/Noises.h"
#include "platform/kits/fps/MeleeAttack.h"
#include "platform/kits/fps/Projectile.h"
#include "platform/kits/fps/Shooter.h"
#include "platform/math/Mathf.h"

using namespace platform;

namespace {

class ShooterTest : public fpstest::FpsFixture {
protected:
    // Every projectile goes through the hook; the spawned objects are plain markers.
    void CatchProjectiles() {
        handler->projectileSpawner = [this](const Template& t, Vector3 position, Quaternion rotation) {
            spawned.push_back({t.path(), position, rotation});
            GameObject* marker = engine.CreateGameObject("Shot");
            marker->transform().SetPositionAndRotation(position, rotation);
            markers.emplace_back(marker);
            return marker;
        };
    }
    struct Spawn {
        std::string templatePath;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Spawn> spawned;
    std::vector<Ref<GameObject>> markers;
};

TEST_F(ShooterTest, RateOfFireAndMagazineOverTime) {
    struct Case {
        const char* weapon;
        double hold; // seconds the trigger is held
    };
    const std::vector<Case> cases = {{"AK47", 1.0}, {"M249", 2.0}, {"MG42", 0.5}, {"Glock", 2.0}, {"AK47", 10.0}};
    CatchProjectiles();
    inventory->onLoadedEmpty = [](const ItemDefinition&) {}; // no reloads here
    for (const Case& c : cases) {
        const ItemDefinition& w = Item(c.weapon);
        Give(c.weapon);
        ASSERT_TRUE(hub->WieldByName(c.weapon));
        StepSeconds(w.drawTime + 1.0); // drawn, and the cadence of earlier shots forgotten
        inventory->SetLoaded(w, w.magazineSize);
        spawned.clear();
        ASSERT_TRUE(hub->attack.TryStart());
        const double start = Now();
        StepSeconds(c.hold);
        const double held = Now() - start;
        hub->attack.TryStop();
        // An automatic weapon fires at its cadence until the magazine runs dry; any other fires once.
        const int cadence = static_cast<int>(std::floor(held / w.shotInterval() + 1e-6)) + 1;
        const int expected = w.automatic ? std::min(cadence, w.magazineSize) : 1;
        EXPECT_EQ(static_cast<int>(spawned.size()), expected) << c.weapon << " held " << c.hold;
        EXPECT_EQ(Loaded(c.weapon), w.magazineSize - expected) << c.weapon;
        EXPECT_EQ(hub->currentWeaponAmmoCount.Get(), w.magazineSize - expected) << c.weapon;
    }
}

TEST_F(ShooterTest, SemiAutomaticFiresOncePerPressAtMostAtItsRate) {
    CatchProjectiles();
    Ready("Deagle");
    const float interval = Item("Deagle").shotInterval();
    int presses = 0;
    const double start = Now();
    while (Now() - start < 2.0) { // press and release every other frame: far faster than the gun
        if (hub->attack.TryStart()) ++presses;
        Step();
        hub->attack.TryStop();
        Step();
    }
    const int most = static_cast<int>(std::floor((Now() - start) / interval)) + 1;
    EXPECT_GT(presses, most);
    EXPECT_LE(static_cast<int>(spawned.size()), most);
    EXPECT_GE(static_cast<int>(spawned.size()), most - 1);
}

// Every shot is a noise at the muzzle that carries as far as the weapon says; a dry pull is not.
TEST_F(ShooterTest, EachShotIsHeardAsFarAsItsWeaponCarries) {
    CatchProjectiles();
    Ready("Glock");
    std::vector<std::pair<Vector3, float>> heard;
    engine.Get<Noises>().AddListener([&](Vector3 at, float range) { heard.emplace_back(at, range); });
    inventory->onLoadedEmpty = [](const ItemDefinition&) {};
    inventory->SetLoaded(Item("Glock"), 1);
    for (int pull = 0; pull < 2; ++pull) {
        ASSERT_TRUE(hub->attack.TryStart());
        hub->attack.TryStop();
        StepSeconds(0.5);
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second, Item("Glock").noiseRange);
    EXPECT_LT((heard[0].first - spawned.at(0).position).magnitude(), 0.01f);
}

TEST_F(ShooterTest, AnEmptiedMagazineGoesToTheReloadHookOnce) {
    CatchProjectiles();
    Ready("Glock");
    int hooked = 0;
    inventory->onLoadedEmpty = [&](const ItemDefinition& w) {
        ++hooked;
        EXPECT_EQ(&w, &Item("Glock"));
    };
    inventory->SetLoaded(Item("Glock"), 1);
    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.TryStop();
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(hooked, 1);
    // A dry pull spawns nothing and asks for the reload again.
    StepSeconds(1);
    ASSERT_TRUE(hub->attack.TryStart());
    Step(10);
    hub->attack.TryStop();
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(hooked, 2);
}

TEST_F(ShooterTest, WithoutTheHookTheKitReloadsAndFiringResumes) {
    CatchProjectiles();
    Ready("AK47");
    const ItemDefinition& ak = Item("AK47");
    inventory->SetLoaded(ak, 3);
    ASSERT_TRUE(hub->attack.TryStart()); // held on: three shots, then the kit's own reload 0.3 s later
    StepSeconds(0.6);
    EXPECT_EQ(spawned.size(), 3u);
    EXPECT_TRUE(hub->reload.isActive());
    EXPECT_FALSE(hub->attack.isActive()); // the reload stopped it
    StepSeconds(ak.reloadTime + 0.1);
    EXPECT_FALSE(hub->reload.isActive());
    EXPECT_EQ(Loaded("AK47"), ak.magazineSize);
    ASSERT_TRUE(hub->attack.TryStart());
    EXPECT_EQ(spawned.size(), 4u);
}

TEST_F(ShooterTest, ProjectilesGoThroughTheHookAndSpreadAfterwards) {
    CatchProjectiles();
    struct Case {
        const char* weapon;
        bool zoomed;
    };
    const std::vector<Case> cases = {{"Shotgun", false}, {"AWM", false}, {"AWM", true}, {"M4A1", false}};
    for (const Case& c : cases) {
        const ItemDefinition& w = Item(c.weapon);
        Give(c.weapon);
        ASSERT_TRUE(hub->WieldByName(c.weapon));
        StepSeconds(w.drawTime + 2);
        if (c.zoomed) {
            ASSERT_TRUE(hub->zoom.TryStart());
        }
        const float spread = c.zoomed ? w.zoomedSpread : w.hipSpread;
        float widest = 0;
        for (int shot = 0; shot < 25; ++shot) {
            spawned.clear();
            markers.clear();
            const Quaternion aim = camera->transform().rotation();
            const Vector3 eye = camera->transform().position();
            inventory->SetLoaded(w, w.magazineSize);
            ASSERT_TRUE(hub->attack.TryStart()) << c.weapon;
            hub->attack.TryStop();
            ASSERT_EQ(static_cast<int>(spawned.size()), w.pelletsPerShot) << c.weapon;
            for (size_t i = 0; i < spawned.size(); ++i) {
                EXPECT_EQ(spawned[i].templatePath, w.projectile->path());
                EXPECT_LT(Vector3::Distance(spawned[i].position, eye), 1e-4f);
                EXPECT_LT(Quaternion::Angle(spawned[i].rotation, aim), 1e-2f); // the hook sees the aim
                const float off = Vector3::Angle(markers[i]->transform().forward(), aim * Vector3::forward());
                EXPECT_LE(off, spread + 1e-3f) << c.weapon;
                widest = std::max(widest, off);
            }
            StepSeconds(w.shotInterval() + 0.02);
            controller->SetLookAngles(controller->yaw(), 0); // undo the recoil
            Step();
        }
        if (spread > 0.5f) { // the cone is used, not just its middle
            EXPECT_GT(widest, spread * 0.4f) << c.weapon;
        }
        hub->zoom.ForceStop();
    }
}

TEST_F(ShooterTest, TheKitsOwnBulletResolvesAtTheEndOfTheFrame) {
    Ready("M4A1");
    GameObject* target = Box("Target", camera->transform().position() + Vector3{0, 0, 10}, {2, 2, 0.5f});
    Physics::SyncTransforms(engine);
    handler->projectileSpawner = nullptr;
    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.TryStop();
    std::vector<Projectile*> shots = engine.FindObjectsOfType<Projectile>();
    ASSERT_EQ(shots.size(), 1u);
    Projectile* shot = shots.front();
    EXPECT_FALSE(shot->resolved());
    EXPECT_NEAR(shot->damage, 10 * Item("M4A1").damageFactor, 1e-4f);
    Ref<GameObject> bullet(&shot->gameObject());
    Step();
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(shot->resolved());
    ASSERT_TRUE(shot->hasHit());
    EXPECT_EQ(shot->lastHit().collider->gameObject().name(), target->name());
    StepSeconds(1);
    EXPECT_FALSE(bullet); // gone after its lifetime
}

TEST_F(ShooterTest, RecoilClimbsAndSettles) {
    CatchProjectiles();
    Ready("Deagle");
    const float before = camera->transform().eulerAngles().x;
    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.TryStop();
    Step();
    EXPECT_GT(controller->recoilKick().x, 0);
    const float up = Mathf::DeltaAngle(camera->transform().eulerAngles().x, before);
    EXPECT_GT(up, 1.0f); // the view looks higher
    StepSeconds(2);
    EXPECT_EQ(controller->recoilKick().x, 0);
    EXPECT_NEAR(Mathf::DeltaAngle(camera->transform().eulerAngles().x, before), 0, 1e-3f);
}

TEST_F(ShooterTest, ShellsGoThroughThePoolHooksWhenSet) {
    CatchProjectiles();
    Ready("AK47");
    int taken = 0;
    std::vector<Ref<GameObject>> returned;
    handler->spawnFromPool = [&](const Template& t) {
        ++taken;
        EXPECT_EQ(t.path(), Item("AK47").shell->path());
        return engine.Instantiate(t);
    };
    handler->despawnToPool = [&](Transform& t) { returned.emplace_back(&t.gameObject()); };
    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.TryStop();
    EXPECT_EQ(taken, 1);
    StepSeconds(handler->shellLifetime - 0.1);
    EXPECT_TRUE(returned.empty());
    StepSeconds(0.2);
    EXPECT_EQ(returned.size(), 1u);
}

TEST_F(ShooterTest, TheKnifeSwingsAShortRay) {
    CatchProjectiles();
    Ready("Knife");
    std::vector<std::string> struck;
    handler->onMeleeHit.Add(
        [&](const ItemDefinition&, const RaycastHit& hit) { struck.push_back(hit.collider->gameObject().name()); });
    auto* knife = handler->currentWeaponObject()->GetComponent<MeleeAttack>();
    const Vector3 eye = camera->transform().position();
    GameObject* far = Box("Far", eye + Vector3{0, 0, 5}, {2, 2, 0.2f});
    Physics::SyncTransforms(engine);
    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.TryStop();
    EXPECT_EQ(knife->swings(), 1);
    EXPECT_TRUE(struck.empty());
    EXPECT_TRUE(spawned.empty());
    far->transform().SetPosition(eye + Vector3{0, 0, 1.2f});
    Physics::SyncTransforms(engine);
    StepSeconds(Item("Knife").shotInterval() + 0.05);
    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.TryStop();
    EXPECT_EQ(struck, std::vector<std::string>{"Far"});
    ASSERT_EQ(spawned.size(), 1u); // the blow, resolved like a shot just short of the hit
    EXPECT_NEAR(spawned[0].position.z, eye.z + 1.1f - 0.05f, 1e-3f);
}

} // namespace
