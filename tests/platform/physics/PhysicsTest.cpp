#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

constexpr float kTol = 1e-4f;

// Remembers the trigger events its object hears.
struct TriggerLog : Component {
    std::vector<std::string> entered; // names of the other colliders' objects
    std::function<void(Collider&)> react;
    void OnTriggerEnter(Collider& other) override {
        entered.push_back(other.gameObject().name());
        if (react) react(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPhysicsComponents(engine.registry()); }

    GameObject* Object(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = engine.CreateGameObject(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    // Adds a component after setting its fields, as data would.
    template <class T>
    T* Add(GameObject* go, const std::function<void(T&)>& setup = {}) {
        auto c = std::make_unique<T>();
        if (setup) setup(*c);
        return static_cast<T*>(go->AddComponent(std::move(c)));
    }
    BoxCollider* Box(GameObject* go, Vector3 size, bool trigger = false) {
        return Add<BoxCollider>(go, [&](BoxCollider& b) {
            b.size = size;
            b.isTrigger = trigger;
        });
    }
    GameObject* Floor() {
        GameObject* floor = Object("Floor", {0, -0.5f, 0});
        Box(floor, {40, 1, 40});
        return floor;
    }
    // The object a straight-down ray at (x, z) meets first.
    std::string Below(float x, float z, int mask = Physics::kDefaultRaycastLayers) {
        RaycastHit hit;
        if (!Physics::Raycast(engine, {x, 50, z}, {0, -1, 0}, hit, Physics::kInfinity, mask)) return "nothing";
        return hit.collider->gameObject().name();
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

} // namespace

TEST_F(PhysicsTest, CollidersFromDataInTheirObjectsSpace) {
    // A crate turned 90 degrees and scaled, a barrel lying along X, a ball on a scaled parent.
    nlohmann::json crate = {
        {"name", "Crate"}, {"position", {0, 0, 10}}, {"rotation", {0, 90, 0}}, {"scale", {2, 1, 1}}};
    crate["components"] =
        nlohmann::json::array({{{"type", "BoxCollider"}, {"center", {0, 1, 0}}, {"size", {1, 2, 4}}}});
    nlohmann::json barrel = {{"name", "Barrel"}, {"position", {10, 0, 0}}};
    barrel["components"] = nlohmann::json::array(
        {{{"type", "CapsuleCollider"}, {"radius", 0.5f}, {"height", 3}, {"direction", 0}, {"center", {0, 0.5f, 0}}}});
    nlohmann::json ball = {{"name", "Ball"}, {"position", {0, 1, 0}}};
    ball["components"] = nlohmann::json::array({{{"type", "SphereCollider"}, {"radius", 0.5f}, {"isTrigger", false}}});
    nlohmann::json holder = {{"name", "Holder"}, {"position", {-10, 0, 0}}, {"scale", {3, 3, 3}}};
    holder["children"] = nlohmann::json::array({ball});
    const nlohmann::json objects = nlohmann::json::array({crate, barrel, holder});
    ASSERT_TRUE(engine.scenes().LoadSceneFromData("Shapes", {{"objects", objects}}));

    RaycastHit hit;
    // The crate, turned, is 4 m along X and 2 m (1 * 2 scale) along Z; its top at y = 2.
    ASSERT_TRUE(Physics::Raycast(engine, {-5, 1, 10}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_NEAR(hit.distance, 3, kTol);
    ASSERT_TRUE(Physics::Raycast(engine, {0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9, kTol);
    EXPECT_EQ(hit.transform, &engine.Find("Crate")->transform());
    EXPECT_EQ(Below(0, 10), "Crate");
    ASSERT_TRUE(Physics::Raycast(engine, {0, 5, 10}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2, kTol);
    EXPECT_NEAR(hit.normal.y, 1, kTol);

    // The barrel's caps end 1.5 m either side of its centre, which sits 0.5 m up.
    ASSERT_TRUE(Physics::Raycast(engine, {5, 0.5f, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, kTol);
    EXPECT_EQ(Below(11.49f, 0), "Barrel");
    EXPECT_EQ(Below(11.51f, 0), "nothing");

    // The ball: its parent's scale of 3 makes it 1.5 m in radius, 3 m up.
    ASSERT_TRUE(Physics::Raycast(engine, {-10, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
    EXPECT_NEAR(hit.point.y, 4.5f, kTol);
}

TEST_F(PhysicsTest, BadColliderDataIsNamed) {
    struct Case {
        nlohmann::json component;
        std::string says;
    };
    const Case cases[] = {
        {{{"type", "BoxCollider"}, {"size", {1, -1, 1}}}, "every side must be 0 or more"},
        {{{"type", "SphereCollider"}, {"radius", -0.5f}}, "must be 0 or more"},
        {{{"type", "CapsuleCollider"}, {"direction", 3}}, "must be 0 (X), 1 (Y) or 2 (Z)"},
        {{{"type", "CapsuleCollider"}, {"height", -2}}, "must be 0 or more"},
        {{{"type", "Rigidbody"}, {"mass", 0}}, "must be above 0"},
        {{{"type", "Rigidbody"}, {"drag", -1}}, "must be 0 or more"},
        {{{"type", "BoxCollider"}, {"sise", {1, 1, 1}}}, "sise"},
    };
    for (const Case& c : cases) {
        nlohmann::json object = {{"name", "Thing"}};
        object["components"] = nlohmann::json::array({c.component});
        try {
            engine.InstantiateOrThrow(*Template::FromJson(object, "Test/Thing", "thing.json"));
            ADD_FAILURE() << c.component.dump() << " was accepted";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_NE(what.find("thing.json"), std::string::npos) << what;
        }
    }
}

TEST_F(PhysicsTest, QueriesUseLayersAndSkipTriggersAndDisabledColliders) {
    GameObject* wall = Object("Wall", {0, 0, 5});
    Box(wall, {4, 4, 1});
    GameObject* zone = Object("Zone", {0, 0, 2});
    Box(zone, {4, 4, 1}, true);
    GameObject* ghost = Object("Ghost", {0, 0, 1});
    ghost->SetLayer(Physics::kIgnoreRaycastLayer);
    Box(ghost, {4, 4, 1});
    GameObject* soldier = Object("Soldier", {0, 0, 8});
    soldier->SetLayer(8);
    Add<CapsuleCollider>(soldier);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall"); // not the trigger, not "Ignore Raycast"
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ghost");
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider->gameObject().name(), "Soldier");
    EXPECT_FALSE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, 4.49f));

    // Switched off, the wall is not there; the soldier's layer follows its object.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Soldier");
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    soldier->SetLayer(9);
    wall->SetActive(false);
    StepFrames(engine, 1);
    EXPECT_FALSE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 9));
    EXPECT_EQ(hit.collider->gameObject().name(), "Soldier");

    // Destroyed, it goes at the end of the frame.
    engine.Destroy(soldier);
    StepFrames(engine, 1);
    EXPECT_FALSE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 9));

    const std::vector<Collider*> near = Physics::OverlapSphere(engine, {0, 0, 1.5f}, 1);
    ASSERT_EQ(near.size(), 1u); // the ghost; the zone is a trigger
    EXPECT_EQ(near[0]->gameObject().name(), "Ghost");
    EXPECT_EQ(
        Physics::OverlapSphere(engine, {0, 0, 1.5f}, 1, Physics::kAllLayers, QueryTriggerInteraction::Collide).size(),
        2u);
}

TEST_F(PhysicsTest, CollidersFollowTheirObjects) {
    GameObject* target = Object("Target", {0, 0, 10});
    Box(target, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));

    // Moved in a frame, it is found there after the frame's physics step, not before.
    target->transform().SetPosition({0, 0, 20});
    EXPECT_NEAR((Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit), hit.distance), 9.5f, kTol);
    StepFrames(engine, 1);
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);

    // Moving the parent moves it; SyncTransforms puts it there at once.
    GameObject* parent = Object("Parent", {0, 0, 0});
    target->transform().SetParent(&parent->transform());
    parent->transform().SetPosition({0, 0, 5});
    Physics::SyncTransforms(engine);
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 24.5f, kTol);

    // With autoSyncTransforms every query does that itself.
    engine.Get<Physics>().autoSyncTransforms = true;
    target->transform().SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 23.5f, kTol);
    // So do changes to the collider's own fields.
    target->GetComponent<BoxCollider>()->center = {0, 0, -1};
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 20.5f, kTol);
}

TEST_F(PhysicsTest, ARigidBodyFallsAndRestsOnTheMap) {
    Floor();
    GameObject* crate = Object("Crate", {2, 3, 1});
    Box(crate, {1, 0.5f, 1});
    Rigidbody* body = Add<Rigidbody>(crate);
    StepSeconds(engine, 0.25);
    EXPECT_LT(crate->transform().position().y, 3 - 0.2f); // falling
    StepSeconds(engine, 3);
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(crate->transform().position().x, 2, 0.02f);
    EXPECT_TRUE(body->IsSleeping());
    // Its collider went with it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, {2, 5, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ImpulsesVelocityAndKinematicBodies) {
    GameObject* ball = Object("Ball", {0, 10, 0});
    Add<SphereCollider>(ball);
    Rigidbody* body = Add<Rigidbody>(ball, [](Rigidbody& r) {
        r.mass = 2;
        r.useGravity = false;
    });
    body->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().x, 2, kTol);
    StepSeconds(engine, 1);
    EXPECT_NEAR(ball->transform().position().x, 2, 0.05f);
    body->SetVelocity({0, 0, 0});
    body->useGravity = true;
    StepFrames(engine, 1);
    EXPECT_LT(body->velocity().y, 0);

    // Kinematic: gravity does nothing, the transform leads.
    body->isKinematic = true;
    StepFrames(engine, 1);
    const float y = ball->transform().position().y;
    StepSeconds(engine, 0.5);
    EXPECT_EQ(ball->transform().position().y, y);
    ball->transform().SetPosition({5, 5, 5});
    StepFrames(engine, 1);
    EXPECT_NEAR(Vector3::Distance(body->position(), {5, 5, 5}), 0, kTol);

    // Let go, it falls from there.
    body->isKinematic = false;
    StepSeconds(engine, 0.5);
    EXPECT_LT(ball->transform().position().y, 4);
    EXPECT_NEAR(ball->transform().position().x, 5, 1e-3f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    GameObject* ball = Object("Ball", {0, 10, 0});
    Add<SphereCollider>(ball);
    Rigidbody* body = Add<Rigidbody>(ball, [](Rigidbody& r) { r.useGravity = false; });
    body->SetVelocity({1, 0, 0});
    StepFrames(engine, 10);
    ball->transform().SetPosition({-20, 3, 0});
    StepFrames(engine, 1);
    EXPECT_NEAR(ball->transform().position().x, -20 + 1.0f / 60, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 3, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBody) {
    GameObject* root = Object("Soldier", {0, 0, 0});
    Rigidbody* body = Add<Rigidbody>(root, [](Rigidbody& r) { r.isKinematic = true; });
    GameObject* head = Object("Head", {0, 1.7f, 0}, &root->transform());
    Add<SphereCollider>(head, [](SphereCollider& s) { s.radius = 0.12f; });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, {0, 1.7f, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform, &root->transform()); // the body's transform, as hits report
    EXPECT_EQ(head->GetComponent<SphereCollider>()->attachedRigidbody(), body);

    // The head moves with the body.
    root->transform().SetPosition({0, 0, 3});
    StepFrames(engine, 1);
    ASSERT_TRUE(Physics::Raycast(engine, {0, 1.7f, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 12.88f, kTol);
}

TEST_F(PhysicsTest, TriggerEnterReachesBothObjectsOnce) {
    Floor();
    GameObject* zone = Object("Zone", {0, 1, 0});
    Box(zone, {2, 2, 2}, true);
    auto* zoneLog = Add<TriggerLog>(zone);
    GameObject* ball = Object("Ball", {0, 6, 0});
    Add<SphereCollider>(ball, [](SphereCollider& s) { s.radius = 0.25f; });
    Add<Rigidbody>(ball);
    auto* ballLog = Add<TriggerLog>(ball);

    StepSeconds(engine, 3); // falls through the zone onto the floor, and stays in the zone
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"Ball"}));
    EXPECT_EQ(ballLog->entered, (std::vector<std::string>{"Zone"}));

    // Out and back in: a second enter.
    ball->transform().SetPosition({10, 0.25f, 0});
    StepFrames(engine, 2);
    ball->transform().SetPosition({0, 0.25f, 0});
    StepFrames(engine, 2);
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"Ball", "Ball"}));
}

TEST_F(PhysicsTest, WhichTriggerPairsRaiseEvents) {
    // A zone and a crate that never move raise nothing; an object moved by its transform does,
    // and so does one with a kinematic body; disabled components hear events too.
    GameObject* zone = Object("Zone", {0, 0, 0});
    Box(zone, {4, 4, 4}, true);
    auto* log = Add<TriggerLog>(zone);
    log->SetEnabled(false);
    GameObject* crate = Object("Crate", {1, 0, 0});
    Box(crate, {1, 1, 1});
    StepFrames(engine, 2);
    EXPECT_TRUE(log->entered.empty());

    GameObject* walker = Object("Walker", {10, 0, 0});
    Add<CapsuleCollider>(walker);
    StepFrames(engine, 1);
    walker->transform().SetPosition({1.5f, 0, 1});
    StepFrames(engine, 1);
    GameObject* rider = Object("Rider", {-1, 0, 0});
    Box(rider, {1, 1, 1});
    Add<Rigidbody>(rider, [](Rigidbody& r) { r.isKinematic = true; });
    StepFrames(engine, 1);
    EXPECT_EQ(log->entered, (std::vector<std::string>{"Walker", "Rider"}));
}

TEST_F(PhysicsTest, TriggerHandlersMayChangeTheScene) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    Box(zone, {4, 4, 4}, true);
    auto* log = Add<TriggerLog>(zone);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 3; ++i) {
        GameObject* b = Object("Ball" + std::to_string(i), {10.0f + i, 0, 0});
        Add<SphereCollider>(b);
        Add<Rigidbody>(b, [](Rigidbody& r) { r.useGravity = false; });
        balls.push_back(b);
    }
    StepFrames(engine, 1);
    // The first ball in switches the others' colliders off and throws; the rest are not heard.
    log->react = [&](Collider& other) {
        if (other.gameObject().name() != "Ball0") return;
        balls[1]->GetComponent<SphereCollider>()->SetEnabled(false);
        engine.Destroy(balls[2]);
        throw std::runtime_error("boom");
    };
    testing_support::LogCatcher logged;
    for (GameObject* b : balls) b->transform().SetPosition({0, 0, 0});
    StepFrames(engine, 1);
    EXPECT_EQ(log->entered, (std::vector<std::string>{"Ball0", "Ball2"}));
    ASSERT_EQ(logged.errors().size(), 1u);
    EXPECT_NE(logged.errors()[0].find("OnTriggerEnter: boom"), std::string::npos) << logged.errors()[0];
    StepFrames(engine, 2);
    EXPECT_EQ(log->entered.size(), 2u);
}

TEST_F(PhysicsTest, GravityAndSettingsFromData) {
    Physics::SetGravity(engine, {0, -1, 0});
    EXPECT_EQ(Physics::gravity(engine), Vector3(0, -1, 0));
    nlohmann::json object = {{"name", "Ball"}, {"position", {0, 10, 0}}};
    object["components"] = nlohmann::json::array(
        {{{"type", "SphereCollider"}},
         {{"type", "Rigidbody"}, {"mass", 3}, {"drag", 0.5f}, {"angularDrag", 0.1f}, {"useGravity", true}}});
    GameObject* ball = engine.InstantiateOrThrow(*Template::FromJson(object, "Test/Ball"));
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 3);
    EXPECT_EQ(body->drag, 0.5f);
    StepSeconds(engine, 1);
    // Under a gravity of 1 with half the speed lost each second it falls well short of 0.5 m.
    EXPECT_LT(10 - ball->transform().position().y, 0.45f);
    EXPECT_GT(10 - ball->transform().position().y, 0.2f);
}

TEST_F(PhysicsTest, BodiesMadeOfTriggersOrNothingPassThrough) {
    Floor();
    GameObject* pickup = Object("Pickup", {0, 1, 0});
    Add<SphereCollider>(pickup, [](SphereCollider& s) { s.isTrigger = true; });
    Add<Rigidbody>(pickup);
    GameObject* marker = Object("Marker", {3, 1, 0});
    Add<Rigidbody>(marker);
    StepSeconds(engine, 1);
    EXPECT_LT(pickup->transform().position().y, -1);
    EXPECT_LT(marker->transform().position().y, -1);
}

TEST_F(PhysicsTest, ATransformGoneBadIsReportedNotFatal) {
    GameObject* ball = Object("Ball", {0, 5, 0});
    Add<SphereCollider>(ball);
    Add<Rigidbody>(ball);
    GameObject* wall = Object("Wall", {0, 0, 5});
    Box(wall, {1, 1, 1});
    testing_support::LogCatcher logged;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ball->transform().SetPosition({nan, 0, 0});
    wall->transform().SetPosition({0, nan, 5});
    StepFrames(engine, 3);
    wall->transform().SetPosition({0, 0, 6});
    StepFrames(engine, 1);
    // Each named once, not once a frame.
    EXPECT_EQ(logged.errors(),
              (std::vector<std::string>{
                  "Ball Rigidbody: DynamicsWorld::SetPose: position is not a finite point; the body stays "
                  "where it was",
                  "Wall BoxCollider: box center is not a finite point; the collider stays where it was"}));
    // The ball's body put its transform back.
    EXPECT_EQ(ball->transform().position().x, 0);
    // The wall, mended, is found where it now is.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, kTol);
}

// A collider that stands still is not re-read every frame, yet a change of any of its settings
// reaches the queries at the next physics step.
TEST_F(PhysicsTest, SettingsOfAStillColliderReachTheQueries) {
    GameObject* go = Object("Still", {0, 0, 10});
    auto* box = Box(go, {1, 1, 1});
    auto* sphere = Add<SphereCollider>(Object("Ball", {5, 0, 10}), [](SphereCollider& s) { s.radius = 0.5f; });
    auto* capsule = Add<CapsuleCollider>(Object("Pole", {-5, 0, 10}), [](CapsuleCollider& c) {
        c.radius = 0.5f;
        c.height = 2;
        c.direction = 1;
    });
    StepFrames(engine, 2);
    auto distance = [&](Vector3 from) {
        RaycastHit hit;
        return Physics::Raycast(engine, from, {0, 0, 1}, hit) ? hit.distance : -1.0f;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 from;
        float expected;
    };
    const std::vector<Case> cases = {
        {"box size",
         [&] {
             box->size = {1, 1, 3};
         },
         {0, 0, 0},
         8.5f},
        {"box center",
         [&] {
             box->center = {0, 0, 1};
         },
         {0, 0, 0},
         9.5f},
        {"sphere radius", [&] { sphere->radius = 2; }, {5, 0, 0}, 8},
        {"sphere center",
         [&] {
             sphere->center = {0, 0, -1};
         },
         {5, 0, 0},
         7},
        {"capsule turned along the ray", [&] { capsule->direction = 2; }, {-5, 0, 0}, 9},
        {"capsule height", [&] { capsule->height = 4; }, {-5, 0, 0}, 8},
        {"capsule radius", [&] { capsule->radius = 1; }, {-5, 0, 0}, 8},
        {"layer out of the ray's mask", [&] { go->SetLayer(Physics::kIgnoreRaycastLayer); }, {0, 0, 0}, -1},
        {"back in", [&] { go->SetLayer(0); }, {0, 0, 0}, 9.5f},
        {"made a trigger", [&] { box->isTrigger = true; }, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        c.change();
        StepFrames(engine, 1);
        EXPECT_NEAR(distance(c.from), c.expected, kTol) << c.what;
    }
}

// A collider for queries only is shot at and seen by triggers, but a falling body passes through
// it; switched back, or once it belongs to a rigid body, it is solid again.
TEST_F(PhysicsTest, AQueriesOnlyColliderIsNoObstacle) {
    Floor();
    GameObject* shelf = Object("Shelf", {0, 1, 0});
    BoxCollider* shelfBox = Box(shelf, {4, 0.2f, 4});
    shelfBox->SetQueriesOnly(true);
    auto drop = [&](const char* name) {
        GameObject* crate = Object(name, {0, 3, 0});
        Box(crate, {0.5f, 0.5f, 0.5f});
        Add<Rigidbody>(crate);
        return crate;
    };
    GameObject* first = drop("First");
    StepSeconds(engine, 2);
    EXPECT_NEAR(first->transform().position().y, 0.25f, 0.05f); // on the floor, through the shelf
    EXPECT_EQ(Below(1.5f, 1.5f), "Shelf");                      // yet the shelf is in the queries

    engine.Destroy(first);
    shelfBox->SetQueriesOnly(false);
    GameObject* second = drop("Second");
    StepSeconds(engine, 2);
    EXPECT_NEAR(second->transform().position().y, 1.35f, 0.05f); // on the shelf

    // Given a body of its own, the shelf's box is that body's solid whatever the setting.
    engine.Destroy(second);
    shelfBox->SetQueriesOnly(true);
    Add<Rigidbody>(shelf, [](Rigidbody& b) { b.isKinematic = true; });
    GameObject* third = drop("Third");
    StepSeconds(engine, 2);
    EXPECT_NEAR(third->transform().position().y, 1.35f, 0.05f);
}

// The physics re-reads only colliders that changed; a collider moved and then destroyed or
// switched off before the step is simply left out, and one on a moved parent follows it.
TEST_F(PhysicsTest, ChangedCollidersGoneBeforeTheStepAreLeftOut) {
    GameObject* soldier = Object("Soldier", {0, 0, 10});
    GameObject* head = Object("Head", {0, 1.6f, 10}, &soldier->transform());
    Add<SphereCollider>(head, [](SphereCollider& s) { s.radius = 0.2f; });
    GameObject* crate = Object("Crate", {3, 0, 10});
    BoxCollider* crateBox = Box(crate, {1, 1, 1});
    GameObject* barrel = Object("Barrel", {-3, 0, 10});
    Box(barrel, {1, 1, 1});
    StepFrames(engine, 1);

    soldier->transform().Translate({1, 0, 0});
    crate->transform().Translate({0, 0, 1});
    crateBox->size = {2, 2, 2};
    crateBox->SetEnabled(false);
    barrel->transform().Translate({0, 0, 1});
    engine.Destroy(barrel);
    StepFrames(engine, 2);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, {1, 1.6f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
    EXPECT_NEAR(hit.distance, 9.8f, kTol);
    EXPECT_FALSE(Physics::Raycast(engine, {3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast(engine, {-3, 0, 0}, {0, 0, 1}, hit));
    // Back on, the crate is where and what it was made.
    crateBox->SetEnabled(true);
    StepFrames(engine, 1);
    ASSERT_TRUE(Physics::Raycast(engine, {3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10, kTol);
}
