#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mission/MissionWorld.h"
#include "mission/ShootEffectScript.h"

using namespace game;
using namespace missiontest;

namespace {

json PlayerWithStartPoints(int points) {
    json objects = json::array();
    for (int i = 0; i < points; ++i) {
        objects.push_back({{"name", "Start" + std::to_string(i)},
                           {"tag", "PlayerPosition"},
                           {"position", {10.0 * i, 4, -20}},
                           {"rotation", {0, 30.0 * i, 0}}});
    }
    objects.push_back(
        {{"name", "Player"}, {"position", {1, 2, 3}}, {"components", {{{"type", "RandomPlayerPosition"}}}}});
    return objects;
}

TEST(RandomPlayerPositionTest, ThePlayerStartsAtOneOfTheStartPointsWithItsRotation) {
    std::set<float> used;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        MissionWorld w;
        w.engine->random().Seed(seed);
        ASSERT_TRUE(w.LoadObjects(PlayerWithStartPoints(3)));
        const auto& t = w.engine->Find("Player")->transform();
        const float x = t.position().x;
        ASSERT_TRUE(x == 0 || x == 10 || x == 20) << x;
        EXPECT_FLOAT_EQ(t.position().y, 4);
        EXPECT_FLOAT_EQ(t.position().z, -20);
        EXPECT_NEAR(t.eulerAngles().y, 3 * x, 1e-3);
        used.insert(x);
    }
    EXPECT_EQ(used.size(), 3u) << "every point is picked with some seed";
}

TEST(RandomPlayerPositionTest, WithoutStartPointsThePlayerStaysAndTheErrorIsLogged) {
    MissionWorld w;
    ASSERT_TRUE(w.LoadObjects(PlayerWithStartPoints(0)));
    EXPECT_FLOAT_EQ(w.engine->Find("Player")->transform().position().x, 1);
    EXPECT_TRUE(w.log.HasError("Player Random Position List is Null"));
}

TEST(ShootEffectScriptTest, ZeroMeansTheEffectsOwnDuration) {
    MissionWorld w;
    w.WriteTemplate(
        "Game/Effect/Long",
        {{"name", "Long"}, {"components", {{{"type", "ShootEffectScript"}, {"hitParticleDuration", 1.5}}}}});
    ASSERT_TRUE(w.Load(1, {}));
    w.Step();
    const auto tmpl = w.Template("Game/Effect/Long");
    platform::GameObject* fx = w.manager().SpawnFromPool(*tmpl);
    auto* script = fx->GetComponent<ShootEffectScript>();
    script->DesSpawn(0);
    EXPECT_FLOAT_EQ(script->hitParticleDuration, 1.5f);
    w.StepSeconds(1.4);
    EXPECT_TRUE(w.pool().IsSpawned(fx));
    w.StepSeconds(0.2);
    EXPECT_FALSE(w.pool().IsSpawned(fx));
    // A given time becomes the duration.
    fx = w.manager().SpawnFromPool(*tmpl);
    fx->GetComponent<ShootEffectScript>()->DesSpawn(0.5f);
    EXPECT_FLOAT_EQ(fx->GetComponent<ShootEffectScript>()->hitParticleDuration, 0.5f);
    w.StepSeconds(0.6);
    EXPECT_FALSE(w.pool().IsSpawned(fx));
}

} // namespace
