#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/KitBodies.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/DataError.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

class RagdollManagerTest : public ::testing::Test {
protected:
    RagdollManagerTest() { RegisterKitComponents(engine.registry()); }
    GameObject* MakeBody(nlohmann::json data = kittest::Body()) {
        auto tmpl = Template::FromJson(std::move(data), "Game/Body" + std::to_string(++made_));
        GameObject* go = engine.Instantiate(*tmpl);
        EXPECT_TRUE(go);
        return go;
    }
    BodyCollider* PartNamed(GameObject* body, const std::string& path) {
        Transform* t = body->transform().Find(path);
        return t ? t->gameObject().GetComponent<BodyCollider>() : nullptr;
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    int made_ = 0;
};

TEST_F(RagdollManagerTest, PartsAreNumberedInHierarchyOrder) {
    GameObject* body = MakeBody();
    auto* ragdoll = body->GetComponent<RagdollManager>();
    ASSERT_EQ(ragdoll->bodyColliders().size(), 11u);
    const std::vector<std::string> order = {"Hips",         "Chest",         "Head",          "LeftUpperArm",
                                            "LeftLowerArm", "RightUpperArm", "RightLowerArm", "LeftUpperLeg",
                                            "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
    for (int i = 0; i < 11; ++i) {
        BodyCollider* part = ragdoll->GetBodyCollider(i);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->gameObject().name(), order[static_cast<size_t>(i)]);
        EXPECT_EQ(part->index, i);
        EXPECT_EQ(part->GetRagdollManager(), ragdoll);
    }
    EXPECT_EQ(ragdoll->GetBodyCollider(11), nullptr);
    EXPECT_EQ(ragdoll->GetBodyCollider(-1), nullptr);
    BodyCollider* head = ragdoll->GetBodyCollider(2);
    EXPECT_TRUE(head->isHead());
    EXPECT_FLOAT_EQ(head->damageMultiplier, 4);
    EXPECT_EQ(ragdoll->ParentPart(*head)->gameObject().name(), "Chest");
    EXPECT_EQ(ragdoll->ParentPart(*ragdoll->GetBodyCollider(0)), nullptr);
    EXPECT_EQ(PartNamed(body, "Hips/LeftUpperLeg")->side, BodySide::Left);
}

// A living body's parts are hit boxes for the queries only; the ray still finds them.
TEST_F(RagdollManagerTest, PartsAreForQueriesOnly) {
    GameObject* body = MakeBody();
    StepFrames(engine, 1);
    for (const Ref<BodyCollider>& part : body->GetComponent<RagdollManager>()->bodyColliders()) {
        auto* collider = part->GetComponent<Collider>();
        ASSERT_TRUE(collider) << part->gameObject().name();
        EXPECT_TRUE(collider->queriesOnly()) << part->gameObject().name();
    }
    const Vector3 head = PartNamed(body, "Hips/Chest/Head")->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, head + Vector3{0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
}

TEST_F(RagdollManagerTest, GivenIndicesAreKeptAndRepeatsRenumbered) {
    nlohmann::json body = {{"name", "Model"},
                           {"components", {{{"type", "RagdollManager"}}}},
                           {"children",
                            {{{"name", "A"}, {"components", {{{"type", "BodyCollider"}, {"index", 5}}}}},
                             {{"name", "B"}, {"components", {{{"type", "BodyCollider"}}}}},
                             {{"name", "C"}, {"components", {{{"type", "BodyCollider"}, {"index", 5}}}}},
                             {{"name", "D"}, {"components", {{{"type", "BodyCollider"}, {"index", 0}}}}}}}};
    testing_support::LogCatcher log;
    GameObject* go = MakeBody(body);
    EXPECT_EQ(PartNamed(go, "A")->index, 5);
    EXPECT_EQ(PartNamed(go, "D")->index, 0);
    EXPECT_EQ(PartNamed(go, "B")->index, 6);
    EXPECT_EQ(PartNamed(go, "C")->index, 7);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Model/C"), std::string::npos) << log.errors()[0];
    auto* ragdoll = go->GetComponent<RagdollManager>();
    EXPECT_EQ(ragdoll->GetBodyCollider(3), nullptr); // a hole
}

TEST_F(RagdollManagerTest, BadPartDataIsNamed) {
    auto tmpl = Template::FromJson(
        {{"name", "Model"},
         {"components", {{{"type", "RagdollManager"}}}},
         {"children", {{{"name", "Arm"}, {"components", {{{"type", "BodyCollider"}, {"bodyPart", "Tail"}}}}}}}},
        "Game/BadBody", "BadBody.json");
    try {
        engine.InstantiateOrThrow(*tmpl);
        ADD_FAILURE() << "an unknown body part was accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("bodyPart"), std::string::npos) << what;
        EXPECT_NE(what.find("Tail"), std::string::npos) << what;
        EXPECT_NE(what.find("Model/Arm"), std::string::npos) << what;
    }
}

TEST_F(RagdollManagerTest, AHitPartSwingsAlongTheForceAndComesBack) {
    GameObject* body = MakeBody();
    auto* ragdoll = body->GetComponent<RagdollManager>();
    Transform& head = PartNamed(body, "Hips/Chest/Head")->transform();
    Transform& chest = PartNamed(body, "Hips/Chest")->transform();
    Transform& hips = PartNamed(body, "Hips")->transform();
    StepFrames(engine, 1);
    ragdoll->StartHitReaction({2}, {0, 0, -1}); // shot in the face from the front
    EXPECT_TRUE(ragdoll->isHitReacting());
    float headBack = 0, chestBack = 0;
    for (int i = 0; i < 9; ++i) {
        StepFrames(engine, 1);
        headBack = std::min(headBack, head.up().z);
        chestBack = std::min(chestBack, chest.up().z);
    }
    EXPECT_LT(headBack, -0.15f);                             // the head goes back
    EXPECT_LT(chestBack, -0.05f);                            // the chest follows, less
    EXPECT_EQ(hips.localRotation(), Quaternion::identity()); // the hips stay
    StepSeconds(engine, 0.3);
    EXPECT_FALSE(ragdoll->isHitReacting());
    EXPECT_LT(Quaternion::Angle(head.localRotation(), Quaternion::identity()), 0.01f);
    EXPECT_LT(Quaternion::Angle(chest.localRotation(), Quaternion::identity()), 0.01f);

    // A leg pushed backward swings its foot backward.
    Transform& leg = PartNamed(body, "Hips/LeftUpperLeg")->transform();
    ragdoll->StartHitReaction({7, 99, -3}, {0, 0, -2});
    StepFrames(engine, 4);
    EXPECT_GT(leg.up().z, 0.05f); // the leg's up points to the hip: it tilts forward as the foot goes back
}

// Poses the head every Update, like an animation.
struct HeadNod : Component {
    Quaternion pose = Quaternion::Euler(10, 0, 0);
    void Update() override { transform().SetLocalRotation(pose); }
};

TEST_F(RagdollManagerTest, TheSwingRidesOnTopOfAnAnimation) {
    GameObject* body = MakeBody();
    auto* ragdoll = body->GetComponent<RagdollManager>();
    Transform& head = PartNamed(body, "Hips/Chest/Head")->transform();
    auto* nod = head.gameObject().AddComponent<HeadNod>();
    StepFrames(engine, 1);
    ragdoll->StartHitReaction({2}, {1, 0, 0});
    StepFrames(engine, 4);
    EXPECT_GT(Quaternion::Angle(head.localRotation(), nod->pose), 3);
    StepSeconds(engine, 0.5);
    EXPECT_LT(Quaternion::Angle(head.localRotation(), nod->pose), 0.01f);
}

} // namespace

namespace {

// A body on a floor box, inside a soldier whose root has a capsule round it.
class RagdollFallTest : public RagdollManagerTest {
protected:
    void SetUp() override {
        auto floor = Template::FromJson({{"name", "Floor"},
                                         {"position", {0, -0.5f, 0}},
                                         {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}},
                                        "Game/Floor");
        engine.Instantiate(*floor);
        soldier =
            MakeBody({{"name", "Soldier"},
                      {"layer", 25},
                      {"components",
                       {{{"type", "CapsuleCollider"}, {"center", {0, 0.9f, 0}}, {"radius", 0.4f}, {"height", 1.8f}}}},
                      {"children", {kittest::Body()}}});
        ragdoll = soldier->GetComponentInChildren<RagdollManager>();
        head = &soldier->transform().Find("Model/Hips/Chest/Head")->gameObject();
        chest = &soldier->transform().Find("Model/Hips/Chest")->gameObject();
        StepFrames(engine, 2);
    }
    GameObject* soldier = nullptr;
    RagdollManager* ragdoll = nullptr;
    GameObject* head = nullptr;
    GameObject* chest = nullptr;
};

TEST_F(RagdollFallTest, TheBodyFallsToTheFloorAndComesToRest) {
    const float headStart = head->transform().position().y;
    const float neck = Vector3::Distance(head->transform().position(), chest->transform().position());
    int calls = 0;
    ragdoll->onRagdoll.Add([&] { ++calls; });
    ragdoll->StartRagdoll({1}, {0, 0, -30}); // shot in the chest from the front
    EXPECT_TRUE(ragdoll->isRagdoll());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ragdoll->bodies().size(), 11u);
    EXPECT_FALSE(soldier->GetComponent<Collider>()->enabled()); // the root's capsule is out of the way

    float lowestHead = headStart;
    for (int i = 0; i < 4 * 60; ++i) {
        engine.Step(testing_support::kFrame);
        lowestHead = std::min(lowestHead, head->transform().position().y);
        // Joined: the head stays on the chest.
        EXPECT_NEAR(Vector3::Distance(head->transform().position(), chest->transform().position()), neck, 0.1f);
    }
    const float headEnd = head->transform().position().y;
    EXPECT_LT(headEnd, 0.5f) << "the body lies on the floor";
    EXPECT_GT(lowestHead, -0.02f) << "nothing sinks through the floor";
    for (const auto& body : ragdoll->bodies()) {
        ASSERT_TRUE(body);
        EXPECT_GT(body->transform().position().y, -0.02f) << body->gameObject().name();
        EXPECT_LT(body->velocity().magnitude(), 0.2f) << body->gameObject().name();
    }
    // Pushed from the front, it fell backward.
    EXPECT_LT(head->transform().position().z, -0.3f);

    // Limp: a second switch and hit reactions do nothing.
    ragdoll->StartRagdoll({2}, {0, 100, 0});
    ragdoll->StartHitReaction({2}, {0, 0, 1});
    EXPECT_FALSE(ragdoll->isHitReacting());
    EXPECT_EQ(calls, 1);
}

TEST_F(RagdollFallTest, ABodyAtRestSleepsUntilItIsHitAgain) {
    ragdoll->StartRagdoll({1}, {0, 0, -30});
    const DynamicsWorld& dynamics = engine.Get<Physics>().dynamics();
    EXPECT_EQ(dynamics.jointCount(), 10u);
    int frames = 0;
    while (dynamics.awakeBodyCount() > 0 && frames < 10 * 60) {
        engine.Step(testing_support::kFrame);
        ++frames;
    }
    ASSERT_EQ(dynamics.awakeBodyCount(), 0u) << "the body on the floor still simulates after " << frames << " frames";
    const Vector3 restingHead = head->transform().position();
    StepFrames(engine, 60);
    for (const auto& body : ragdoll->bodies()) EXPECT_TRUE(body->IsSleeping()) << body->gameObject().name();
    EXPECT_EQ(head->transform().position(), restingHead);

    // A shot into the lying body moves it again. Into the hips: a head may lie where its neck
    // holds it down, as the fall happened to leave it.
    Rigidbody* hips = soldier->transform().Find("Model/Hips")->gameObject().GetComponent<Rigidbody>();
    const Vector3 restingHips = hips->transform().position();
    hips->AddForce({0, 30, 0}, ForceMode::Impulse);
    float moved = 0;
    for (int i = 0; i < 5; ++i) {
        engine.Step(testing_support::kFrame);
        EXPECT_FALSE(hips->IsSleeping());
        moved = std::max(moved, Vector3::Distance(hips->transform().position(), restingHips));
    }
    EXPECT_GT(moved, 0.01f);
}

TEST_F(RagdollFallTest, ForceGoesToTheGivenParts) {
    ragdoll->StartRagdoll({2}, {8, 0, 0}, {});
    engine.Step(testing_support::kFrame);
    Rigidbody* headBody = head->GetComponent<Rigidbody>();
    Rigidbody* hipsBody = soldier->transform().Find("Model/Hips")->gameObject().GetComponent<Rigidbody>();
    ASSERT_TRUE(headBody && hipsBody);
    EXPECT_GT(headBody->velocity().x, 0.5f);
    EXPECT_GT(headBody->velocity().x, hipsBody->velocity().x);
    EXPECT_FLOAT_EQ(headBody->mass, 5);
    EXPECT_FLOAT_EQ(hipsBody->mass, 15);
}

} // namespace

namespace {

TEST_F(RagdollFallTest, MergedPartsRideOnTheirParentsBody) {
    // A second body beside the first whose head and shins ride on its chest and thighs.
    nlohmann::json model = kittest::Body();
    model["components"][0]["mergedParts"] = {"Head", "LowerLeg"};
    GameObject* merged = MakeBody({{"name", "Merged"}, {"position", {3, 0, 0}}, {"children", {model}}});
    auto* ragdoll2 = merged->GetComponentInChildren<RagdollManager>();
    GameObject* head2 = &merged->transform().Find("Model/Hips/Chest/Head")->gameObject();
    GameObject* shin = &merged->transform().Find("Model/Hips/LeftUpperLeg/LeftLowerLeg")->gameObject();
    const Vector3 headLocal = head2->transform().localPosition();
    const Quaternion shinLocal = shin->transform().localRotation();
    StepFrames(engine, 1);

    ragdoll2->StartRagdoll({2}, {0, 0, -30}); // the head's push goes to the chest it rides on
    ASSERT_EQ(ragdoll2->bodies().size(), 8u);
    EXPECT_FALSE(head2->GetComponent<Rigidbody>());
    EXPECT_FALSE(shin->GetComponent<Rigidbody>());
    Rigidbody* chestBody = merged->transform().Find("Model/Hips/Chest")->gameObject().GetComponent<Rigidbody>();
    Rigidbody* thigh = merged->transform().Find("Model/Hips/LeftUpperLeg")->gameObject().GetComponent<Rigidbody>();
    ASSERT_TRUE(chestBody && thigh);
    EXPECT_FLOAT_EQ(chestBody->mass, 25); // chest 20 and head 5
    EXPECT_FLOAT_EQ(thigh->mass, 12);     // thigh 7 and shin 5
    float lowest = head2->transform().position().y;
    for (int i = 0; i < 3 * 60; ++i) {
        engine.Step(testing_support::kFrame);
        lowest = std::min(lowest, head2->transform().position().y);
    }
    EXPECT_LT(head2->transform().position().y, 0.5f) << "it fell";
    EXPECT_LT(head2->transform().position().z, 2.7f - 3) << "backward";
    EXPECT_GT(lowest, -0.02f) << "the head sinks through the floor";
    EXPECT_EQ(head2->transform().localPosition(), headLocal);
    EXPECT_EQ(shin->transform().localRotation(), shinLocal);
}

TEST_F(RagdollFallTest, BodiesLieThroughOtherBodiesUnlessTheyTouch) {
    // A second body falls across the first, lying on the floor: it ends as low as the first
    // unless bodies touch other bodies.
    for (const bool touches : {false, true}) {
        nlohmann::json model = kittest::Body();
        model["components"][0]["touchesOtherRagdolls"] = touches;
        GameObject* lower = MakeBody({{"name", "Lower"}, {"position", {5, 0, 0}}, {"children", {model}}});
        GameObject* upper = MakeBody({{"name", "Upper"}, {"position", {5.6f, 0, -0.6f}}, {"children", {model}}});
        StepFrames(engine, 1);
        lower->GetComponentInChildren<RagdollManager>()->StartRagdoll({1}, {0, 0, -30});
        StepSeconds(engine, 2);
        upper->GetComponentInChildren<RagdollManager>()->StartRagdoll({1}, {-25, 0, 0});
        StepSeconds(engine, 3);
        const float chest = upper->transform().Find("Model/Hips/Chest")->position().y;
        // A chest on the floor lies about 0.12 m up, one on the other body about 0.34 m.
        if (touches) {
            EXPECT_GT(chest, 0.27f) << "it should lie on the other body";
        } else {
            EXPECT_LT(chest, 0.27f) << "it lies on the other body";
        }
        engine.Destroy(lower);
        engine.Destroy(upper);
        StepFrames(engine, 1);
    }
}

TEST_F(RagdollFallTest, ASettledBodyIsFrozenAndAHitThawsIt) {
    ragdoll->StartRagdoll({1}, {0, 0, -30});
    // How long a fall takes to settle depends on how the limbs land: wait until it has.
    const DynamicsWorld& dynamics = engine.Get<Physics>().dynamics();
    for (int frames = 0; dynamics.awakeBodyCount() > 0 && frames < 15 * 60; ++frames)
        engine.Step(testing_support::kFrame);
    engine.Step(testing_support::kFrame);
    for (const auto& body : ragdoll->bodies()) EXPECT_TRUE(body->IsFrozen()) << body->gameObject().name();
    head->GetComponent<Rigidbody>()->AddForce({0, 3, 0}, ForceMode::Impulse);
    for (const auto& body : ragdoll->bodies()) EXPECT_FALSE(body->IsFrozen()) << body->gameObject().name();
}

// A body still moving after maxMoveTime is settled where it is (a limb that flaps against a joint
// limit on the ground would keep it simulated for good); a push starts the time again; 0 lets it
// move as long as it will.
TEST_F(RagdollFallTest, ABodyStillMovingAfterMaxMoveTimeIsSettledWhereItIs) {
    Rigidbody* hips = nullptr;
    for (const float maxMoveTime : {0.25f, 0.0f}) {
        SCOPED_TRACE(maxMoveTime);
        ragdoll->maxMoveTime = maxMoveTime;
        if (!ragdoll->isRagdoll()) {
            // Thrown up: it is still in the air a quarter of a second later.
            ragdoll->StartRagdoll({1}, {0, 200, 0});
            hips = soldier->transform().Find("Model/Hips")->gameObject().GetComponent<Rigidbody>();
        } else {
            hips->AddForce({0, 200, 0}, ForceMode::Impulse);
        }
        ASSERT_TRUE(hips);
        StepFrames(engine, 20); // a third of a second
        const bool frozen = std::all_of(ragdoll->bodies().begin(), ragdoll->bodies().end(),
                                        [](const Ref<Rigidbody>& b) { return b && b->IsFrozen(); });
        EXPECT_EQ(frozen, maxMoveTime > 0);
        EXPECT_GT(hips->transform().position().y, 0.5f) << "the body had landed: the test shows nothing";
    }
}

TEST_F(RagdollManagerTest, AnUnknownMergedPartIsNamed) {
    nlohmann::json model = kittest::Body();
    model["components"][0]["mergedParts"] = {"Head", "Tail"};
    auto tmpl = Template::FromJson(model, "Game/BadMerge", "BadMerge.json");
    try {
        engine.InstantiateOrThrow(*tmpl);
        ADD_FAILURE() << "an unknown merged part was accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("mergedParts"), std::string::npos) << what;
        EXPECT_NE(what.find("unknown body part \"Tail\""), std::string::npos) << what;
    }
}

} // namespace
