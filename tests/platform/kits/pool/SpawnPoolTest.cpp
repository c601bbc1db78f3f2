#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/pool/SpawnPool.h"
#include "platform/object/Fields.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

// Counts its hooks and notes where its object stood when it was enabled.
struct PoolProbe : Component {
    int awakes = 0, enables = 0, disables = 0;
    Vector3 enabledAt;
    bool routineRunning = false;
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        enabledAt = transform().position();
    }
    void OnDisable() override { ++disables; }
    Routine Hold() {
        routineRunning = true;
        co_await WaitForSeconds(100);
        routineRunning = false;
    }
};

class SpawnPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterKitComponents(engine.registry());
        engine.registry().Register<PoolProbe>("PoolProbe");
        data.WriteJson("Game/Bullet.json", {{"name", "Bullet"},
                                            {"position", {0, 5, 0}},
                                            {"rotation", {0, 90, 0}},
                                            {"components", {{{"type", "PoolProbe"}}}}});
        data.WriteJson("Game/Effect.json",
                       {{"name", "Effect"}, {"active", false}, {"components", {{{"type", "PoolProbe"}}}}});
        bullet = engine.resources().Load<Template>("Game/Bullet");
        effect = engine.resources().Load<Template>("Game/Effect");
        poolObject = engine.CreateGameObject("Spawn Pool");
        pool = poolObject->AddComponent<SpawnPool>();
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    TemplateRef bullet, effect;
    GameObject* poolObject = nullptr;
    SpawnPool* pool = nullptr;
};

TEST_F(SpawnPoolTest, SpawnPlacesAndWakesTheInstanceInPlace) {
    GameObject* go = pool->Spawn(*bullet, {1, 2, 3}, Quaternion::Euler(0, 45, 0));
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(go->transform().parent(), nullptr);
    EXPECT_EQ(go->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_LT(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
    auto* probe = go->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(probe->enabledAt, (Vector3{1, 2, 3}));
    EXPECT_TRUE(pool->IsSpawned(go));
    EXPECT_EQ(pool->SpawnedCount(*bullet), 1);
}

TEST_F(SpawnPoolTest, DespawnedInstancesAreReusedAndEnabledAgain) {
    GameObject* first = pool->Spawn(*bullet, {1, 0, 0}, Quaternion::identity());
    auto* probe = first->GetComponent<PoolProbe>();
    probe->StartCoroutine(probe->Hold());
    EXPECT_TRUE(pool->Despawn(first));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &poolObject->transform());
    EXPECT_EQ(probe->disables, 1);
    EXPECT_FALSE(pool->IsSpawned(first));
    EXPECT_EQ(pool->DespawnedCount(*bullet), 1);
    StepFrames(engine, 1);

    GameObject* again = pool->Spawn(*bullet, {7, 0, 0}, Quaternion::identity());
    EXPECT_EQ(again, first);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(probe->enabledAt, (Vector3{7, 0, 0}));
    EXPECT_EQ(pool->DespawnedCount(*bullet), 0);
    // A second one at the same time is a new instance.
    GameObject* second = pool->Spawn(*bullet, {}, Quaternion::identity());
    EXPECT_NE(second, first);
    EXPECT_EQ(pool->SpawnedCount(*bullet), 2);
}

TEST_F(SpawnPoolTest, TemplatesKeepTheirOwnInstances) {
    GameObject* b = pool->Spawn(*bullet, {}, Quaternion::identity());
    pool->Despawn(b);
    GameObject* e = pool->Spawn(*effect, {}, Quaternion::identity());
    EXPECT_NE(e, b);
    EXPECT_EQ(e->name(), "Effect");
    // A template whose root is inactive in its data is still handed out active.
    EXPECT_TRUE(e->activeInHierarchy());
    EXPECT_EQ(pool->DespawnedCount(*bullet), 1);
    EXPECT_EQ(pool->SpawnedCount(*effect), 1);
}

TEST_F(SpawnPoolTest, SpawnUnderAParentAndAtTheTemplatesPlacement) {
    GameObject* holder = engine.CreateGameObject("Holder");
    holder->transform().SetPosition({10, 0, 0});
    GameObject* go = pool->Spawn(*bullet, {10, 1, 0}, Quaternion::identity(), &holder->transform());
    EXPECT_EQ(go->transform().parent(), &holder->transform());
    EXPECT_NEAR(go->transform().localPosition().y, 1, 1e-5);
    pool->Despawn(go);

    // Without a placement: where the template puts it, even for an instance moved before.
    GameObject* home = pool->Spawn(*bullet);
    EXPECT_EQ(home, go);
    EXPECT_EQ(home->transform().parent(), nullptr);
    EXPECT_EQ(home->transform().position(), (Vector3{0, 5, 0}));
    EXPECT_NEAR(home->transform().eulerAngles().y, 90, 0.01);
}

TEST_F(SpawnPoolTest, DespawningWhatThePoolDoesNotHoldChangesNothing) {
    testing_support::LogCatcher log;
    GameObject* stranger = engine.CreateGameObject("Stranger");
    EXPECT_FALSE(pool->Despawn(stranger));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_FALSE(pool->IsSpawned(stranger));
    EXPECT_FALSE(pool->Despawn(nullptr));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Stranger"), std::string::npos);

    GameObject* go = pool->Spawn(*bullet, {}, Quaternion::identity());
    EXPECT_TRUE(pool->Despawn(go));
    EXPECT_FALSE(pool->Despawn(go)); // already back
    EXPECT_EQ(pool->DespawnedCount(*bullet), 1);
}

TEST_F(SpawnPoolTest, DestroyedInstancesDropOut) {
    GameObject* spawned = pool->Spawn(*bullet, {}, Quaternion::identity());
    GameObject* idle = pool->Spawn(*bullet, {}, Quaternion::identity());
    pool->Despawn(idle);
    engine.Destroy(spawned);
    engine.Destroy(idle);
    StepFrames(engine, 1);
    EXPECT_EQ(pool->SpawnedCount(*bullet), 0);
    EXPECT_EQ(pool->DespawnedCount(*bullet), 0);
    GameObject* fresh = pool->Spawn(*bullet, {}, Quaternion::identity());
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(pool->SpawnedCount(*bullet), 1);
}

TEST_F(SpawnPoolTest, DespawnAllBringsEverythingBack) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn(*bullet, {}, Quaternion::identity()));
    out.push_back(pool->Spawn(*effect, {}, Quaternion::identity()));
    pool->DespawnAll();
    for (GameObject* go : out) EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(pool->DespawnedCount(*bullet), 3);
    EXPECT_EQ(pool->DespawnedCount(*effect), 1);
}

TEST_F(SpawnPoolTest, PrewarmedInstancesWaitAsleepUntilSpawned) {
    data.WriteJson(
        "Game/Pool.json",
        {{"name", "Spawn Pool"},
         {"components", {{{"type", "SpawnPool"}, {"prewarm", {{{"template", "Game/Bullet"}, {"count", 3}}}}}}}});
    GameObject* go = engine.Instantiate(*engine.resources().Load<Template>("Game/Pool"));
    ASSERT_TRUE(go);
    auto* warm = go->GetComponent<SpawnPool>();
    EXPECT_EQ(warm->DespawnedCount(*bullet), 3);
    std::vector<PoolProbe*> probes = go->GetComponentsInChildren<PoolProbe>(true);
    ASSERT_EQ(probes.size(), 3u);
    for (PoolProbe* p : probes) EXPECT_EQ(p->awakes, 0);
    GameObject* b = warm->Spawn(*bullet, {}, Quaternion::identity());
    EXPECT_EQ(b->GetComponent<PoolProbe>()->awakes, 1);
    EXPECT_EQ(warm->DespawnedCount(*bullet), 2);
}

TEST_F(SpawnPoolTest, BadPrewarmDataNamesTheProblem) {
    struct Case {
        nlohmann::json prewarm;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Game/Bullet", "expected an array"},
        {{{{"count", 2}}}, "needs a \"template\""},
        {{{{"template", "Game/Nothing"}}}, "no template \"Game/Nothing\""},
        {{{{"template", "Game/Bullet"}, {"count", -1}}}, "\"count\" of \"Game/Bullet\""},
        {{{{"template", "Game/Bullet"}, {"cuont", 2}}}, "unknown key \"cuont\""},
    };
    for (const Case& c : cases) {
        auto tmpl = Template::FromJson(
            {{"name", "Spawn Pool"}, {"components", {{{"type", "SpawnPool"}, {"prewarm", c.prewarm}}}}}, "Game/BadPool",
            "BadPool.json");
        try {
            engine.InstantiateOrThrow(*tmpl);
            ADD_FAILURE() << "accepted " << c.prewarm.dump();
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find("prewarm"), std::string::npos) << what;
            EXPECT_NE(what.find("BadPool.json"), std::string::npos) << what;
        }
    }
}

} // namespace
