#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FpsFixture.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/Grenade.h"
#include "platform/kits/fps/GrenadeThrower.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

class GrenadeTest : public fpstest::FpsFixture {
protected:
    // A grenade lying still at a point, its fuse burning.
    Grenade* PlaceGrenade(Vector3 at, float fuse) {
        GameObject* g = engine.CreateGameObject("Grenade");
        g->transform().SetPosition(at);
        auto* grenade = g->AddComponent<Grenade>();
        grenade->SetFuse(fuse);
        return grenade;
    }
    // A target of two colliders under one root.
    GameObject* Target(const std::string& name, Vector3 at) {
        GameObject* root = engine.CreateGameObject(name);
        root->transform().SetPosition(at);
        for (const char* part : {"Upper", "Lower"}) {
            GameObject* p = engine.CreateGameObject(part, &root->transform());
            p->transform().SetLocalPosition({0, part[0] == 'U' ? 1.2f : 0.4f, 0});
            p->transform().SetLocalScale({0.5f, 0.8f, 0.5f});
            p->AddComponent<BoxCollider>();
        }
        return root;
    }
};

TEST_F(GrenadeTest, TheFuseBurnsForItsTime) {
    Grenade* grenade = PlaceGrenade({5, 0.1f, 5}, 3);
    Ref<GameObject> object(&grenade->gameObject());
    int blasts = 0;
    grenade->onExploded.Add([&](const Explosion&) { ++blasts; });
    StepSeconds(2.9);
    EXPECT_EQ(blasts, 0);
    EXPECT_NEAR(grenade->fuseTimeLeft(), 0.1f, 0.03f);
    StepSeconds(0.15);
    EXPECT_EQ(blasts, 1);
    Step();
    EXPECT_FALSE(object);
}

TEST_F(GrenadeTest, TheDamageStepSeesEachRootInTheRadiusOnce) {
    Target("Near", {2, 0, 0});
    Target("Edge", {5.5f, 0, 0});
    Target("Far", {12, 0, 0});
    Physics::SyncTransforms(engine);
    Grenade* grenade = PlaceGrenade({0, 0.2f, 0}, 0.5f);
    grenade->radius = 6;
    grenade->damage = 100;
    std::vector<std::string> seen;
    int blasts = 0;
    grenade->onExploded.Add([&](const Explosion&) { ++blasts; });
    grenade->damageStep = [&](GameObject& root, const Explosion& e) {
        seen.push_back(root.name());
        EXPECT_FLOAT_EQ(e.damage, 100);
        EXPECT_FLOAT_EQ(e.radius, 6);
    };
    StepSeconds(0.6);
    // The grenade is gone by now (it destroys itself when it explodes): only what it said is left.
    EXPECT_EQ(blasts, 1);
    // The floor is a root in the radius too; the far target and the grenade itself are not.
    EXPECT_EQ(seen, (std::vector<std::string>{"Floor", "Player", "Near", "Edge"}));
}

TEST_F(GrenadeTest, TheDefaultDamageFallsOffAndShakesThePlayer) {
    player->transform().SetPosition({0, 1, 0});
    Step();
    Grenade* grenade = PlaceGrenade({0, 0.1f, 3}, 0.2f);
    grenade->radius = 6;
    grenade->damage = 100;
    CameraShake* shake = camera->GetComponent<CameraShake>();
    StepSeconds(0.3);
    const float distance = Vector3::Distance({0, 1, 0}, {0, 0.1f, 3});
    EXPECT_NEAR(damage->currentHealth(), 100 - 100 * (1 - distance / 6), 0.5f);
    EXPECT_GT(shake->strength(), 0);
}

TEST_F(GrenadeTest, TheThrowerThrowsWithTheHandlersDamageStep) {
    Give("Glock");
    Give("Grenade");
    Give("Grenade"); // a second unit of the grenade weapon is no extra grenade
    EXPECT_EQ(inventory->ClipCount(Item("Grenade")), 0);
    inventory->AddUnits(Item("Grenade").ammo, 2);
    ASSERT_TRUE(hub->WieldByName("Grenade"));
    StepSeconds(Item("Grenade").drawTime + 0.05);
    std::vector<std::string> damaged;
    handler->explosionDamage = [&](GameObject& root, const Explosion&) { damaged.push_back(root.name()); };
    std::vector<Ref<GameObject>> thrown;
    handler->onGrenadeThrown.Add([&](GameObject& g) { thrown.emplace_back(&g); });
    inventory->onLoadedEmpty = [](const ItemDefinition&) {};

    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.TryStop();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(Loaded("Grenade"), 0);
    GameObject* g = thrown[0].get();
    ASSERT_NE(g->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NEAR(g->GetComponent<Grenade>()->fuseTimeLeft(), Item("Grenade").fuseTime, 0.02f);
    const Vector3 start = g->transform().position();
    StepSeconds(0.5);
    ASSERT_TRUE(thrown[0]);
    EXPECT_GT(g->transform().position().z, start.z + 2); // it flies along the aim
    StepSeconds(1.5);
    ASSERT_TRUE(thrown[0]);
    const Vector3 landed = g->transform().position();
    EXPECT_LT(landed.y, 0.2f);
    StepSeconds(0.5);
    EXPECT_LT(Vector3::Distance(g->transform().position(), landed), 1.0f); // it rolls to a stop
    // Meanwhile the next grenade came to hand from the two spare ones.
    EXPECT_EQ(Loaded("Grenade"), 1);
    EXPECT_EQ(inventory->ClipCount(Item("Grenade")), 1);
    EXPECT_EQ(hub->currentWeaponClipCount.Get(), 1);
    StepSeconds(Item("Grenade").fuseTime);
    EXPECT_FALSE(thrown[0]);
    EXPECT_NE(std::find(damaged.begin(), damaged.end(), "Floor"), damaged.end()); // the handler's step ran
    EXPECT_GT(damage->currentHealth(), 99); // and only it: the kit's own damage did not
}

// A handler with its own thrownGrenade throws that in place of the item's projectile.
TEST_F(GrenadeTest, TheHandlersOwnGrenadeIsThrownInPlaceOfTheItems) {
    handler->thrownGrenade = Template::FromJson(
        {{"name", "OwnGrenade"},
         {"components",
          {{{"type", "SphereCollider"}, {"radius", 0.06}}, {{"type", "Rigidbody"}}, {{"type", "Grenade"}}}}},
        "Test/OwnGrenade");
    Give("Grenade");
    ASSERT_TRUE(hub->WieldByName("Grenade"));
    StepSeconds(Item("Grenade").drawTime + 0.05);
    std::vector<std::string> thrown;
    handler->onGrenadeThrown.Add([&](GameObject& g) { thrown.push_back(g.name()); });
    ASSERT_TRUE(hub->attack.TryStart());
    EXPECT_EQ(thrown, std::vector<std::string>{"OwnGrenade"});
}

} // namespace
