#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Noises.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierBehaviour.h"
#include "platform/kits/ai/SoldierFixture.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/DataError.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;
using kittest::json;
using testing_support::kFrame;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

// A static box both the navigation mesh and the physics know.
json Box(const std::string& name, json position, json size, const std::string& tag = "Untagged") {
    return {{"name", name},
            {"tag", tag},
            {"position", std::move(position)},
            {"components", {{{"type", "NavMeshBox"}, {"size", size}}, {{"type", "BoxCollider"}, {"size", size}}}}};
}

// A 40 x 40 m floor with a 1.2 m crate at (4, 6) and a 3 m wall from x = -11 to -5 at z = 6; the
// player (tagged "Player", layer 30, a standing capsule) and one soldier.
class SoldierBehaviourTest : public kittest::SoldierFixture {
protected:
    void SetUp() override {
        data.WriteJson("Game/Bullet.json", kittest::BulletTemplate());
        platform::RegisterKitComponents(engine.registry());
        RecordShots();
    }

    json PlayerObject(Vector3 at) {
        return {{"name", "Player"},
                {"tag", "Player"},
                {"layer", 30},
                {"position", {at.x, at.y, at.z}},
                {"components",
                 {{{"type", "CapsuleCollider"}, {"center", {0, 0.9f, 0}}, {"radius", 0.4f}, {"height", 1.8f}}}}};
    }

    // Loads the arena with the player at `playerAt` and a soldier at `soldierAt` turned by `yaw`.
    GameObject* Arena(Vector3 soldierAt, Vector3 playerAt, json behaviour = json::object(),
                      json fields = json::object(), float yaw = 0, json extra = json::array()) {
        json b = {{"coverSeekChance", 0}};
        for (const auto& [k, v] : behaviour.items()) b[k] = v;
        fields["SoldierBehaviour"] = b;
        if (!fields.contains("NavMeshAgent")) fields["NavMeshAgent"] = json::object();
        if (!fields.contains("CapsuleCollider")) {
            fields["CapsuleCollider"] = {{"center", {0, 0.9f, 0}}, {"radius", 0.4f}, {"height", 1.8f}};
        }
        // The soldier is a template, as in a game (paths in its data start at its own root).
        data.WriteJson("Game/Enemy/Soldier" + std::to_string(++arenas_) + ".json",
                       kittest::Soldier("Soldier", {0, 0, 0}, fields));
        json soldier = {{"template", "Game/Enemy/Soldier" + std::to_string(arenas_)},
                        {"name", "Soldier"},
                        {"position", {soldierAt.x, soldierAt.y, soldierAt.z}},
                        {"rotation", {0, yaw, 0}}};
        json objects = json::array({Box("Floor", {0, -0.5f, 0}, {40, 1, 40}), Box("Crate", {4, 0.6f, 6}, {2, 1.2f, 2}),
                                    Box("Wall", {-8, 1.5f, 6}, {6, 3, 0.5f}), PlayerObject(playerAt), soldier});
        for (auto& o : extra) objects.push_back(o);
        EXPECT_TRUE(engine.scenes().LoadSceneFromData("Arena", {{"objects", objects}}));
        player = engine.Find("Player");
        GameObject* go = engine.Find("Soldier");
        EXPECT_TRUE(go);
        return go;
    }

    Vector3 Chest() const { return player->transform().position() + Vector3{0, 1.2f, 0}; }

    // Steps frames until the soldier sees the player, for at most `seconds`.
    testing::AssertionResult ComesToSeeThePlayer(SoldierBehaviour& behaviour, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            engine.Step(kFrame);
            if (behaviour.CanSeeTarget()) return testing::AssertionSuccess();
        }
        const Vector3 at = behaviour.transform().position();
        return testing::AssertionFailure() << "it ended at " << at.x << " " << at.z << " without sight of the player";
    }

    // Shots split where more than `gap` seconds pass between two.
    std::vector<int> Bursts(double gap = 0.15) const {
        std::vector<int> sizes;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (i == 0 || shots[i].time - shots[i - 1].time > gap) sizes.push_back(0);
            ++sizes.back();
        }
        return sizes;
    }

    int arenas_ = 0;
};

TEST_F(SoldierBehaviourTest, TurnsToThePlayerAndFiresBurstsAtIt) {
    GameObject* go = Arena({0, 0, 0}, {0, 0, 14}, {{"minBurstPause", 0.3f}, {"maxBurstPause", 0.5f}},
                           {{"SoldierGun", {{"minBurst", 3}, {"maxBurst", 5}, {"inaccuracy", 2}}}}, 180);
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    auto* aiming = go->GetComponent<SoldierAiming>();
    StepFrames(engine, 1);
    EXPECT_TRUE(behaviour->CanSeeTarget());
    StepSeconds(engine, 8);
    EXPECT_EQ(behaviour->state(), SoldierState::Engage);
    const Vector3 to = (player->transform().position() - go->transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(go->transform().forward(), to), 0.99f) << "it turned round to face the player";
    EXPECT_LT(aiming->AimError(), 2);

    ASSERT_GE(shots.size(), 6u);
    // Not a shot before it had turned round (180 degrees at 180 degrees a second) and reacted.
    EXPECT_GE(shots.front().time, 0.9);
    const std::vector<int> bursts = Bursts();
    EXPECT_GE(bursts.size(), 2u);
    for (std::size_t i = 0; i + 1 < bursts.size(); ++i) { // the last may still be running
        EXPECT_GE(bursts[i], 3);
        EXPECT_LE(bursts[i], 5);
    }
    for (const kittest::Shot& s : shots) {
        EXPECT_EQ(s.bullet, "Game/Bullet");
        EXPECT_LE(Vector3::Angle(s.rotation * Vector3::forward(), Chest() - s.position), 2 * 1.415f + 0.2f);
    }
}

TEST_F(SoldierBehaviourTest, ReloadsWhenItsMagazineIsEmpty) {
    GameObject* go = Arena({0, 0, 0}, {0, 0, 14}, {{"minVolleyPause", 0.3f}, {"maxVolleyPause", 0.3f}},
                           {{"SoldierGun", {{"magazineSize", 7}, {"reloadTime", 2}}}});
    auto* gun = go->GetComponent<SoldierGun>();
    bool sawReload = false;
    for (int i = 0; i < 10 * 60; ++i) {
        engine.Step(kFrame);
        sawReload = sawReload || gun->isReloading();
    }
    EXPECT_TRUE(sawReload);
    ASSERT_GE(shots.size(), 8u);
    EXPECT_GE(shots[7].time - shots[6].time, 2.0 - 1e-6) << "the eighth shot waits for the reload";
    for (std::size_t i = 1; i < 7; ++i) EXPECT_LT(shots[i].time - shots[i - 1].time, 2.0);
}

TEST_F(SoldierBehaviourTest, StopsWhenItDies) {
    GameObject* go = Arena({0, 0, 0}, {0, 0, 14});
    for (int i = 0; i < 600 && shots.size() < 3; ++i) engine.Step(kFrame);
    ASSERT_GE(shots.size(), 3u);
    go->GetComponent<SoldierHealth>()->Damage(1000);
    const std::size_t fired = shots.size();
    const Vector3 at = go->transform().position();
    StepSeconds(engine, 5);
    EXPECT_EQ(shots.size(), fired);
    EXPECT_FALSE(go->GetComponent<SoldierBehaviour>()->enabled());
    EXPECT_FALSE(go->GetComponent<NavMeshAgent>()->enabled());
    EXPECT_EQ(go->transform().position(), at);
}

TEST_F(SoldierBehaviourTest, AnIdleWanderingSoldierMovesAround) {
    GameObject* go =
        Arena({0, 0, -8}, {0, 0, 200},
              {{"idleBehaviour", "Wander"}, {"minWanderPause", 0.5f}, {"maxWanderPause", 1.0f}, {"wanderRadius", 6}});
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    StepFrames(engine, 1);
    const Vector3 home = behaviour->home();
    float farthest = 0;
    std::vector<Vector3> stops;
    for (int i = 0; i < 30 * 60; ++i) {
        engine.Step(kFrame);
        const Vector3 p = go->transform().position();
        farthest = std::max(farthest, Vector3::Distance(p, home));
        EXPECT_LE(Vector3::Distance({p.x, 0, p.z}, {home.x, 0, home.z}), 6.5f);
    }
    EXPECT_GT(farthest, 2) << "it walked";
    EXPECT_EQ(behaviour->state(), SoldierState::Idle);
    EXPECT_TRUE(shots.empty());
}

TEST_F(SoldierBehaviourTest, IdleBehaviourCanChangeAtRunTime) {
    GameObject* go = Arena({0, 0, -8}, {0, 0, 200}, {{"minWanderPause", 0.2f}, {"maxWanderPause", 0.4f}});
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    StepSeconds(engine, 3);
    const Vector3 stood = go->transform().position();
    EXPECT_LT(Vector3::Distance(stood, {0, 0, -8}), 0.2f) << "a standing soldier stays put";
    behaviour->idleBehaviour = IdleBehaviour::Wander;
    StepSeconds(engine, 5);
    EXPECT_GT(Vector3::Distance(go->transform().position(), stood), 0.5f);
    behaviour->idleBehaviour = IdleBehaviour::Stand;
    StepFrames(engine, 2);
    const Vector3 stopped = go->transform().position();
    StepSeconds(engine, 2);
    EXPECT_LT(Vector3::Distance(go->transform().position(), stopped), 0.3f);
}

TEST_F(SoldierBehaviourTest, StaticObstaclesHideThePlayerButMovingBodiesDoNot) {
    // Behind the wall.
    GameObject* go = Arena(
        {-8, 0, 2}, {-8, 0, 12}, json::object(), json::object(), 0,
        {{{"name", "Barrel"},
          {"position", {0, 1.2f, 7}},
          {"components",
           {{{"type", "BoxCollider"}, {"size", {1, 2.4f, 1}}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}}});
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    StepSeconds(engine, 4);
    EXPECT_FALSE(behaviour->CanSeeTarget());
    EXPECT_EQ(behaviour->state(), SoldierState::Idle);
    EXPECT_TRUE(shots.empty());

    // Out in the open, with only a body that moves (a barrel) in the way.
    player->transform().SetPosition({1, 0, 12});
    StepFrames(engine, 1);
    EXPECT_TRUE(behaviour->CanSeeTarget());
    StepSeconds(engine, 4);
    EXPECT_TRUE(behaviour->isAlerted());
    EXPECT_FALSE(shots.empty());

    // Out of range is out of sight.
    behaviour->alertRange = 5;
    EXPECT_FALSE(behaviour->CanSeeTarget());
}

TEST_F(SoldierBehaviourTest, TakesCoverBehindAnObstacleAwayFromThePlayer) {
    GameObject* go = Arena({7, 0, 0}, {4, 0, 16}, {{"coverSeekChance", 1}});
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    bool ranForCover = false;
    for (int i = 0; i < 6 * 60; ++i) {
        engine.Step(kFrame);
        ranForCover = ranForCover || behaviour->state() == SoldierState::TakeCover;
    }
    EXPECT_TRUE(ranForCover);
    const Vector3 at = go->transform().position();
    // Hidden from the player at crouching height by the crate.
    auto* crate = engine.Find("Crate")->GetComponent<Collider>();
    const Vector3 crouch = at + Vector3{0, 1, 0};
    RaycastHit hit;
    EXPECT_TRUE(crate->Raycast(Chest(), crouch - Chest(), hit, (crouch - Chest()).magnitude())) << at.x << " " << at.z;
    EXPECT_LT(at.z, 5) << "on the far side of the crate";
}

TEST_F(SoldierBehaviourTest, CoverTaggedObjectsAreTheOnlyCover) {
    // The wall is the tagged cover, so the crate in front of the soldier is not used.
    json objects = json::array({Box("TaggedWall", {12, 1, 4}, {1, 2, 4}, "Cover")});
    GameObject* go = Arena({7, 0, 0}, {4, 0, 16}, {{"coverSeekChance", 1}}, json::object(), 0, objects);
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    StepFrames(engine, 1);
    Vector3 point;
    ASSERT_TRUE(behaviour->FindCoverPoint(point));
    EXPECT_GT(point.x, 12.4f);
}

TEST_F(SoldierBehaviourTest, AHurtSoldierGoesLookingForTheShooter) {
    GameObject* go = Arena({-8, 0, 2}, {-8, 0, 12});
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    StepSeconds(engine, 1);
    EXPECT_EQ(behaviour->state(), SoldierState::Idle);
    go->GetComponent<SoldierHealth>()->Damage(5);
    EXPECT_EQ(behaviour->state(), SoldierState::Search);
    StepSeconds(engine, 1);
    EXPECT_GT(go->GetComponent<NavMeshAgent>()->velocity().magnitude(), 0.5f);
}

TEST_F(SoldierBehaviourTest, AKilledSoldierFallsAsARagdollWithItsAiOff) {
    GameObject* go = Arena({0, 0, 0}, {0, 0, 14});
    StepSeconds(engine, 2);
    auto* ragdoll = go->GetComponentInChildren<RagdollManager>();
    Transform* head = go->transform().Find("Model/Hips/Chest/Head");
    go->GetComponent<SoldierHealth>()->Damage(1000);
    ragdoll->StartRagdoll({ragdoll->GetBodyCollider(2)->index}, {0, 0, -10});
    EXPECT_FALSE(go->GetComponent<SoldierAnimation>()->enabled());
    EXPECT_FALSE(go->GetComponent<NavMeshAgent>()->enabled());
    const std::size_t fired = shots.size();
    StepSeconds(engine, 4);
    EXPECT_EQ(shots.size(), fired);
    EXPECT_LT(head->position().y, 0.5f);
    EXPECT_GT(head->position().y, 0.0f);
}

TEST_F(SoldierBehaviourTest, TheSameSeedGivesTheSameFight) {
    auto fight = [this] {
        engine.random().Seed(7);
        shots.clear();
        GameObject* go = Arena({7, 0, 0}, {4, 0, 16}, {{"coverSeekChance", 0.5f}, {"idleBehaviour", "Wander"}});
        const double start = engine.time().time;
        StepSeconds(engine, 8);
        std::vector<double> out;
        for (const kittest::Shot& s : shots) {
            out.push_back(s.time - start);
            out.push_back((s.rotation * Vector3::forward()).x);
        }
        out.push_back(go->transform().position().x);
        out.push_back(go->transform().position().z);
        return out;
    };
    const std::vector<double> first = fight();
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(fight(), first);
}

// A shot is heard when both its own reach and the soldier's hearing cover the distance (here
// about 10 m). The shooter stands on a 4 m block, out of sight from its foot: the soldier goes to
// look from where the shooter is in sight, not to the spot itself, and fights from there.
TEST_F(SoldierBehaviourTest, AHeardShotBringsItToWhereTheShooterIsInSight) {
    struct Case {
        float shotRange;
        float hearingRange;
        bool heard;
    };
    for (const Case c : {Case{150, 100, true}, Case{150, 5, false}, Case{6, 100, false}, Case{150, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "shot heard to " << c.shotRange << " m, hearing " << c.hearingRange);
        GameObject* go = Arena({-8, 0, 4}, {-8, 4, 12}, {{"hearingRange", c.hearingRange}}, json::object(), 0,
                               {Box("Block", {-8, 2, 12}, {4, 4, 4})});
        auto* behaviour = go->GetComponent<SoldierBehaviour>();
        StepSeconds(engine, 1);
        ASSERT_FALSE(behaviour->CanSeeTarget()) << "the wall is in the way";
        engine.Get<Noises>().Emit(player->transform().position() + Vector3{0, 1.6f, 0}, c.shotRange);
        if (!c.heard) {
            EXPECT_EQ(behaviour->state(), SoldierState::Idle);
            continue;
        }
        EXPECT_EQ(behaviour->state(), SoldierState::Search);
        EXPECT_TRUE(ComesToSeeThePlayer(*behaviour, 10));
        StepSeconds(engine, 3);
        EXPECT_FALSE(shots.empty());
    }
}

// Right at the foot of a tower the shooter cannot be seen; the place to look from is found off
// it, on the ground, with the shooter in sight.
TEST_F(SoldierBehaviourTest, AtTheFootOfATowerItFindsWhereToSeeTheShooterFrom) {
    GameObject* go =
        Arena({-5, 0, 12}, {-8, 9, 12}, json::object(), json::object(), 0, {Box("Tower", {-8, 4.5f, 12}, {4, 9, 4})});
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    StepFrames(engine, 1);
    ASSERT_FALSE(behaviour->CanSeeTarget());
    Vector3 point;
    ASSERT_TRUE(behaviour->FindVantagePoint(player->transform().position() + Vector3{0, 1.6f, 0}, point));
    EXPECT_NEAR(point.y, 0, 0.3f);
    go->GetComponent<NavMeshAgent>()->Warp(point);
    StepFrames(engine, 1);
    EXPECT_TRUE(behaviour->CanSeeTarget()) << point.x << " " << point.z;
}

// The shooter crouches at a corner of a flat roof behind a low parapet, close to the west and
// north edges; a tall row of containers 6 m off the west wall hides the roof from everywhere
// beyond it, and nearer the wall the parapet does. Wherever the soldier stands when it hears the
// shot, even right at the foot of the wall under the shooter, it must end where it sees him.
TEST_F(SoldierBehaviourTest, AHeardShotFromARoofCornerIsAnsweredFromWhereTheShooterIsInSight) {
    const json roof = json::array(
        {Box("Office", {0, 3.75f, -12}, {14, 7.5f, 10}), Box("ParapetWest", {-6.85f, 7.9f, -12}, {0.3f, 0.8f, 10}),
         Box("ParapetNorth", {0, 7.9f, -7.15f}, {14, 0.8f, 0.3f}), Box("Containers", {-13.5f, 4.5f, -12}, {1, 9, 16})});
    for (const Vector3 at :
         {Vector3{-7.6f, 0, -8}, Vector3{-7.6f, 0, -15}, Vector3{-6, 0, -6.4f}, Vector3{8, 0, -16}}) {
        SCOPED_TRACE(testing::Message() << "the soldier at " << at.x << " " << at.z);
        GameObject* go = Arena(at, {-6.3f, 7.5f, -7.9f}, json::object(), json::object(), 0, roof);
        auto* behaviour = go->GetComponent<SoldierBehaviour>();
        StepSeconds(engine, 1);
        ASSERT_FALSE(behaviour->CanSeeTarget());
        ASSERT_EQ(behaviour->state(), SoldierState::Idle);
        engine.Get<Noises>().Emit(player->transform().position() + Vector3{0, 1.6f, 0}, 150);
        ASSERT_EQ(behaviour->state(), SoldierState::Search);
        EXPECT_TRUE(ComesToSeeThePlayer(*behaviour, 30));
    }
}

// Once a search finds nobody, the soldier stays about where it ended instead of walking back.
TEST_F(SoldierBehaviourTest, ASearchThatFindsNobodyMovesItsPost) {
    GameObject* go =
        Arena({-8, 0, 2}, {-8, 0, 12}, {{"idleBehaviour", "Wander"}, {"searchTime", 1}, {"alertRange", 5}});
    auto* behaviour = go->GetComponent<SoldierBehaviour>();
    StepFrames(engine, 1);
    const Vector3 post = behaviour->home();
    behaviour->Alert({12, 0, -12}); // a far corner; the player is out of its (short) sight all along
    for (int i = 0; i < 30 * 60 && behaviour->state() != SoldierState::Idle; ++i) engine.Step(kFrame);
    ASSERT_EQ(behaviour->state(), SoldierState::Idle);
    const Vector3 ended = go->transform().position();
    EXPECT_LT((behaviour->home() - ended).magnitude(), 0.01f);
    EXPECT_GT((behaviour->home() - post).magnitude(), 10.0f);
}

TEST_F(SoldierBehaviourTest, BadBehaviourDataIsNamed) {
    struct Case {
        json fields;
        std::string key;
    };
    const std::vector<Case> cases = {
        {{{"idleBehaviour", "Dance"}}, "idleBehaviour"},
        {{{"coverSeekChance", 2}}, "coverSeekChance"},
        {{{"minVolleyPause", 3}, {"maxVolleyPause", 1}}, "maxVolleyPause"},
        {{{"minBurstsPerVolley", 0}}, "minBurstsPerVolley"}, // the key that is wrong, not its maximum
        {{{"fireRange", 0}}, "fireRange"},
        {{{"hearingRange", -1}}, "hearingRange"},
    };
    for (const Case& c : cases) {
        json soldier = kittest::Soldier("Soldier", {0, 0, 0}, {{"SoldierBehaviour", c.fields}});
        auto tmpl = Template::FromJson(soldier, "Game/BadSoldier", "BadSoldier.json");
        try {
            engine.InstantiateOrThrow(*tmpl);
            ADD_FAILURE() << "accepted " << c.fields.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("SoldierBehaviour"), std::string::npos) << e.what();
        }
    }
}

} // namespace
