#include <gtest/gtest.h>

#include <limits>

#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierBehaviour.h"
#include "platform/kits/ai/SoldierFixture.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/nav/NavMeshAgent.h"

using namespace platform;

namespace {

using SoldierHealthTest = kittest::SoldierFixture;

TEST_F(SoldierHealthTest, ShieldTakesDamageFirstThenHealth) {
    struct Case {
        float health, shield;
        std::vector<float> hits;
        float healthAfter, shieldAfter;
        bool dead;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {10, 0, {3}, 7, 0, false},         {10, 5, {3}, 10, 2, false},   {10, 5, {8}, 7, 0, false},
        {10, 5, {15}, 0, 0, true},         {22, 0, {100}, -78, 0, true}, // health may go below 0
        {6, 0, {6}, 0, 0, true},                                         // exactly 0 is dead
        {6, 0, {-5, 0, nan}, 6, 0, false},                               // nonsense is ignored
        {5, 0, {5, 5}, 0, 0, true},                                      // the hit after death changes nothing
    };
    for (const Case& c : cases) {
        GameObject* go = MakeSoldier({0, 0, 0}, {{"SoldierHealth", {{"health", c.health}, {"shield", c.shield}}}});
        auto* h = go->GetComponent<SoldierHealth>();
        int deaths = 0;
        h->onDeath.Add([&] { ++deaths; });
        for (float hit : c.hits) h->Damage(hit);
        EXPECT_FLOAT_EQ(h->health, c.healthAfter);
        EXPECT_FLOAT_EQ(h->shield, c.shieldAfter);
        EXPECT_EQ(h->isDead(), c.dead);
        EXPECT_EQ(deaths, c.dead ? 1 : 0);
        engine.Destroy(go);
    }
}

TEST_F(SoldierHealthTest, DeathShutsTheSoldierDown) {
    GameObject* go = MakeSoldier(
        {0, 0, 0}, {{"SoldierBehaviour", kittest::json::object()}, {"NavMeshAgent", kittest::json::object()}});
    auto* h = go->GetComponent<SoldierHealth>();
    auto* gun = go->GetComponent<SoldierGun>();
    gun->StartBurst(3);
    h->Damage(1000);
    EXPECT_TRUE(h->isDead());
    EXPECT_FALSE(go->GetComponent<SoldierBehaviour>()->enabled());
    EXPECT_FALSE(go->GetComponent<SoldierAiming>()->enabled());
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(gun->isFiring());
    EXPECT_FALSE(go->GetComponent<NavMeshAgent>()->enabled());
    // A new health value does not bring it back.
    h->health = 50;
    h->Damage(1);
    EXPECT_TRUE(h->isDead());
    EXPECT_FALSE(gun->enabled());
}

} // namespace
