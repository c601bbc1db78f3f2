#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mission/AIPlayer.h"
#include "mission/BombHealth.h"
#include "mission/BulletTrack.h"
#include "mission/GameManager.h"
#include "mission/MissionWorld.h"
#include "mission/PlayerBulletScript.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavBytes.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/DataError.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ImpactMark.h"
#include "platform/render/RenderAccent.h"

using namespace game;
using namespace missiontest;
using platform::GameObject;
using platform::Quaternion;

namespace {

// --- the two ray masks, bit by bit

struct MaskCase {
    const char* name;
    int mask;
    std::vector<int> skipped;
};

TEST(PlayerBulletScriptMaskTest, TheMasksSkipExactlyTheirLayers) {
    const MaskCase cases[] = {
        {"player", PlayerBulletScript::kPlayerBulletMask, {2, 4, 22, 23, 25, 27, 29, 30}},
        {"enemy", PlayerBulletScript::kEnemyBulletMask, {2, 4, 10, 11, 24, 25, 26, 27, 29}},
    };
    for (const MaskCase& c : cases) {
        for (int layer = 0; layer < 32; ++layer) {
            const bool hits = (static_cast<unsigned>(c.mask) >> layer) & 1u;
            const bool skipped = std::find(c.skipped.begin(), c.skipped.end(), layer) != c.skipped.end();
            EXPECT_EQ(hits, !skipped) << c.name << " bullets, layer " << layer;
        }
    }
    EXPECT_EQ(static_cast<unsigned>(PlayerBulletScript::kPlayerBulletMask), 0x953fffebu);
    EXPECT_EQ(static_cast<unsigned>(PlayerBulletScript::kEnemyBulletMask), 0xd0fff3ebu);
    PlayerBulletScript fresh;
    EXPECT_EQ(fresh._playerBulletMask, PlayerBulletScript::kPlayerBulletMask);
    EXPECT_EQ(fresh._enemyBulletMask, PlayerBulletScript::kEnemyBulletMask);
}

// --- shots in a small mission

class ShotTest : public ::testing::Test {
protected:
    ShotTest() {
        for (const char* clip : {"Wood", "Iron", "Wall"})
            w.data.Write(std::string("Sounds/") + clip + ".wav", testing_support::SilentWav(0.2));
        const json clips = {{"_woodClip", "Sounds/Wood"},
                            {"_ironClip", "Sounds/Iron"},
                            {"_wallClip", "Sounds/Wall"},
                            {"_bulletTrack", "Game/Effect/BulletTrack"}};
        json player = clips;
        player["damageSpace"] = 3;
        w.WriteTemplate("Game/Bullet/Rifle", Bullet("Rifle", player));
        json pistol = clips;
        pistol["damageSpace"] = 1;
        w.WriteTemplate("Game/Bullet/Pistol", Bullet("Pistol", pistol));
        json pellet = clips;
        pellet["isShotGun"] = true;
        w.WriteTemplate("Game/Bullet/Pellet", Bullet("Pellet", pellet));
        json enemy = clips;
        enemy["isFromEnemy"] = true;
        enemy["damageSpace"] = 4;
        w.WriteTemplate("Game/Bullet/Enemy", Bullet("Enemy", enemy));
        w.WriteSoldier("SoldierA");
    }

    // The mission, with no spawn point so that only the soldiers a test places are there.
    void Load(const json& extra = json::array()) {
        ASSERT_TRUE(w.Load(1, {}, extra));
        w.Step();
        w.engine->Get<platform::Audio>().TakePlayed();
    }

    // A soldier of `health` standing at `position`, facing -Z (toward the player at the origin).
    AIPlayer* PlaceSoldier(Vector3 position, float health) {
        GameObject* s = w.engine->Instantiate(*w.Template("Game/Enemy/SoldierA"));
        s->transform().SetPosition(position);
        AIPlayer* soldier = s->GetComponentInChildren<AIPlayer>();
        soldier->SetAIPlayerHp(health);
        platform::Physics::SyncTransforms(*w.engine);
        return soldier;
    }

    // Fires `bullet` from `from` along `direction` and lets the frame end.
    GameObject* Shoot(const std::string& bullet, Vector3 from, Vector3 direction) {
        GameObject* b = w.manager().CreateShootBullet(*w.Template("Game/Bullet/" + bullet), from,
                                                      Quaternion::LookRotation(direction));
        w.Step();
        return b;
    }

    int Spawned(const std::string& effect) const { return w.pool().SpawnedCount(*w.Template("Game/Effect/" + effect)); }
    std::vector<std::string> Played() { return w.engine->Get<platform::Audio>().TakePlayed(); }

    MissionWorld w;
};

// A solid box on `layer` with `tag`, centred at `position`.
json Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0, const std::string& tag = "Untagged") {
    return {{"name", name},
            {"tag", tag},
            {"layer", layer},
            {"position", {position.x, position.y, position.z}},
            {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

struct BodyHitCase {
    const char* part;
    float height; // of the aim above the soldier's feet
    float side;   // sideways offset of the aim
    const char* bullet;
    float health;
    float left; // health left (for a soldier that lives)
    bool dies;
    bool headshot;
};

void PrintTo(const BodyHitCase& c, std::ostream* os) {
    *os << c.part << " with " << c.bullet << " on " << c.health << ": " << (c.dies ? "dies" : "lives")
        << (c.headshot ? " by a headshot" : "") << (c.dies ? "" : " with " + std::to_string(c.left));
}

class BodyHitTest : public ShotTest, public ::testing::WithParamInterface<BodyHitCase> {};

TEST_P(BodyHitTest, TheHeadRuleAndTheBodyMultiplier) {
    const BodyHitCase& c = GetParam();
    Load();
    AIPlayer* soldier = PlaceSoldier({0, 0, 10}, c.health);
    Shoot(c.bullet, {c.side, c.height, 5}, {0, 0, 1});
    EXPECT_EQ(soldier->IsAIDead(), c.dies);
    EXPECT_EQ(soldier->isHeadShot, c.headshot);
    EXPECT_EQ(w.manager().KillEnemyNum(), c.dies ? 1 : 0);
    EXPECT_EQ(w.manager().HeadShotEnemyNum(), c.headshot ? 1 : 0);
    if (!c.dies) {
        EXPECT_FLOAT_EQ(soldier->_enemyHealth, c.left);
    }
    EXPECT_EQ(Spawned("Effect_Blood"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, BodyHitTest,
    ::testing::Values(BodyHitCase{"head", 1.65f, 0, "Pistol", 22, 0, true, true},   // a head hit deals 100
                      BodyHitCase{"head", 1.65f, 0, "Pistol", 100, 0, true, true},  // whatever the health up to 100
                      BodyHitCase{"head", 1.65f, 0, "Rifle", 101, 1, false, false}, // 100, not more
                      BodyHitCase{"chest", 1.2f, 0, "Pistol", 6, 5, false, false},  // multiplier 1 x damageSpace 1
                      BodyHitCase{"chest", 1.2f, 0, "Rifle", 6, 3, false, false},   // 1 x 3
                      BodyHitCase{"chest", 1.2f, 0, "Rifle", 3, 0, true, false},    // exactly 0 kills, not a headshot
                      BodyHitCase{"arm", 1.2f, 0.35f, "Rifle", 6, 4.5f, false, false}), // 0.5 x 3
    [](const auto& info) {
        return std::string(info.param.part) + info.param.bullet + "On" +
               std::to_string(static_cast<int>(info.param.health));
    });

TEST_F(ShotTest, AHitFlashesTheSoldierStruckAndAMissDoesNot) {
    Load();
    AIPlayer* struck = PlaceSoldier({0, 0, 10}, 50);
    AIPlayer* other = PlaceSoldier({4, 0, 10}, 50);
    auto accentOf = [](AIPlayer* s) {
        return s->transform().root().gameObject().AddComponent<platform::RenderAccent>();
    };
    platform::RenderAccent* struckAccent = accentOf(struck);
    platform::RenderAccent* otherAccent = accentOf(other);
    Shoot("Rifle", {0, 1.2f, 5}, {0, 0, 1});
    const double now = w.engine->time().time;
    EXPECT_GT(struckAccent->FlashAmount(now), 0.5f);
    EXPECT_EQ(otherAccent->FlashAmount(now), 0);
    w.StepSeconds(0.5);
    EXPECT_EQ(struckAccent->FlashAmount(w.engine->time().time), 0);
    // A killing shot flashes too.
    Shoot("Rifle", {4, 1.65f, 5}, {0, 0, 1});
    ASSERT_TRUE(other->IsAIDead());
    EXPECT_GT(otherAccent->FlashAmount(w.engine->time().time), 0.5f);
}

TEST_F(ShotTest, BulletsPassADeadSoldierByWithoutEffect) {
    Load();
    AIPlayer* soldier = PlaceSoldier({0, 0, 10}, 6);
    Shoot("Rifle", {0, 1.65f, 5}, {0, 0, 1});
    ASSERT_TRUE(soldier->IsAIDead());
    ASSERT_EQ(Spawned("Effect_Blood"), 1);
    const float health = soldier->_enemyHealth;
    Shoot("Rifle", {0, 1.2f, 5}, {0, 0, 1});
    Shoot("Pistol", {0, 1.65f, 5}, {0, 0, 1});
    EXPECT_EQ(Spawned("Effect_Blood"), 1);
    EXPECT_FLOAT_EQ(soldier->_enemyHealth, health);
    EXPECT_EQ(w.manager().KillEnemyNum(), 1);
    EXPECT_EQ(w.manager().HeadShotEnemyNum(), 1);
}

TEST_F(ShotTest, APlayerShotNeverHitsThePlayer) {
    Load();
    Shoot("Rifle", {0, 1, -3}, {0, 0, 1}); // straight through the player's capsule
    EXPECT_EQ(w.manager().GetPlayerHealth(), 100);
}

// What an enemy bullet does when a collider of each layer stands between it and the player.
struct EnemyLayerCase {
    int layer;
    bool reachesPlayer;
};

void PrintTo(const EnemyLayerCase& c, std::ostream* os) {
    *os << "layer " << c.layer << (c.reachesPlayer ? ": the shot goes through" : ": the shot stops");
}

class EnemyBulletLayerTest : public ShotTest, public ::testing::WithParamInterface<EnemyLayerCase> {};

TEST_P(EnemyBulletLayerTest, SoldiersLayersNeverStopAnEnemyBullet) {
    const EnemyLayerCase& c = GetParam();
    Load(json::array({Box("InTheWay", {0, 1, 3}, {2, 2, 0.5f}, c.layer)}));
    Shoot("Enemy", {0, 1, 10}, {0, 0, -1});
    if (c.reachesPlayer) {
        EXPECT_EQ(w.manager().GetPlayerHealth(), 96); // damage 1 x damageSpace 4
        EXPECT_GT(w.shake().strength(), 0);
    } else {
        EXPECT_EQ(w.manager().GetPlayerHealth(), 100);
        EXPECT_EQ(w.shake().strength(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, EnemyBulletLayerTest,
                         ::testing::Values(EnemyLayerCase{10, true}, EnemyLayerCase{11, true}, EnemyLayerCase{25, true},
                                           EnemyLayerCase{24, true}, EnemyLayerCase{26, true}, EnemyLayerCase{0, false},
                                           EnemyLayerCase{30, false}),
                         [](const auto& info) { return "Layer" + std::to_string(info.param.layer); });

TEST_F(ShotTest, AnEnemyShotThroughASoldierHitsThePlayerWithoutHurtingTheSoldier) {
    Load();
    AIPlayer* soldier = PlaceSoldier({0, 0, 3}, 6);
    Shoot("Enemy", {0, 1.2f, 10}, {0, 0, -1});
    EXPECT_EQ(w.manager().GetPlayerHealth(), 96);
    EXPECT_FLOAT_EQ(soldier->_enemyHealth, 6);
    EXPECT_EQ(Spawned("Effect_Blood"), 0);
    EXPECT_TRUE(Played().empty()) << "a hit on the player makes no impact sound";
}

struct SurfaceCase {
    const char* tag;
    const char* effect; // "" for none
    const char* clip;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << "tag " << c.tag << ": effect " << (*c.effect ? c.effect : "none") << ", sound " << c.clip;
}

class SurfaceTest : public ShotTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceTest, TheSurfaceTagPicksTheEffectAndTheSound) {
    const SurfaceCase& c = GetParam();
    Load(json::array({Box("Target", {0, 1, 6}, {2, 2, 1}, 0, c.tag)}));
    Shoot("Rifle", {0, 1, 0.5f}, {0, 0, 1});
    int effects = 0;
    for (const char* e : {"Effect_Blood", "Effect_Wood", "Effect_Iron", "Effect_Ground", "Effect_IceWall"}) {
        effects += Spawned(e);
        if (std::string(e) == c.effect) {
            EXPECT_EQ(Spawned(e), 1) << e;
        }
    }
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{c.clip});
    // The effect sits at the hit point, faces into the surface, and leaves after 2 s.
    GameObject* fx = w.engine->Find(c.effect);
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->transform().position().z, 5.5f, 1e-4);
    EXPECT_NEAR(fx->transform().forward().z, 1, 1e-4);
    // Its mark (drawing only) names the surface struck, not the effect's kind: ice is not ground.
    auto* mark = fx->GetComponent<platform::ImpactMark>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->surface, c.tag);
    EXPECT_TRUE(mark->TakeFresh());
    EXPECT_FALSE(mark->TakeFresh());
    w.StepSeconds(2.1);
    EXPECT_EQ(Spawned(c.effect), 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, SurfaceTest,
                         ::testing::Values(SurfaceCase{"Wood", "Effect_Wood", "Wood"},
                                           SurfaceCase{"Iron", "Effect_Iron", "Iron"},
                                           SurfaceCase{"IceWall", "Effect_Ground", "Wall"},
                                           SurfaceCase{"Untagged", "Effect_Ground", "Wall"},
                                           SurfaceCase{"Concrete", "Effect_Ground", "Wall"}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(ShotTest, AShotAtABarrelWearsItDownAndPushesIt) {
    json barrel = Box("Barrel", {0, 1, 6}, {1, 2, 1}, 0, "Barrel");
    barrel["components"].push_back({{"type", "Rigidbody"}, {"mass", 20}, {"useGravity", false}});
    barrel["components"].push_back({{"type", "BombHealth"}, {"maxHealth", 10}});
    barrel["components"].push_back({{"type", "BombExplosion"}});
    Load(json::array({barrel}));
    Shoot("Rifle", {0, 1, 0.5f}, {0, 0, 1});
    GameObject* b = w.engine->Find("Barrel");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<BombHealth>()->maxHealth, 7);
    EXPECT_EQ(Played(), std::vector<std::string>{"Iron"});
    const float speed = b->GetComponent<platform::Rigidbody>()->velocity().z;
    // An impulse of 3 to 5 along the shot on 20 kg.
    EXPECT_GE(speed, 3.0f / 20 - 1e-3);
    EXPECT_LE(speed, 5.0f / 20 + 1e-3);
    for (const char* e : {"Effect_Wood", "Effect_Iron", "Effect_Ground"}) EXPECT_EQ(Spawned(e), 0) << e;
}

TEST_F(ShotTest, ABarrelWithoutHealthOnlyRings) {
    Load(json::array({Box("Barrel", {0, 1, 6}, {1, 2, 1}, 0, "Barrel")}));
    Shoot("Rifle", {0, 1, 0.5f}, {0, 0, 1});
    EXPECT_EQ(Played(), std::vector<std::string>{"Iron"});
}

TEST_F(ShotTest, TheTracerRunsFromTheMuzzleToTheHitOrIntoTheDistance) {
    Load(json::array({Box("Wall", {0, 1, 20}, {4, 4, 1}, 0)}));
    auto tracers = [&] {
        std::vector<BulletTrack*> out;
        for (platform::GameObject* r : w.engine->scenes().activeScene().roots()) {
            if (auto* t = r->GetComponent<BulletTrack>(); t && !r->isDestroying()) out.push_back(t);
        }
        return out;
    };
    Shoot("Rifle", {0, 1, 0.5f}, {0, 0, 1});
    auto hit = tracers();
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_NEAR(hit[0]->_startPositon.z, 0.5f, 1e-4);
    EXPECT_NEAR(hit[0]->_endPosition.z, 19.5f, 1e-4);
    // At 100 m/s it arrives in about 0.19 s and goes.
    w.StepSeconds(0.25);
    EXPECT_TRUE(tracers().empty());

    // A miss: toward where the player's camera looks, 1000 m away; no effect.
    w.player().GetComponentInChildren<platform::CameraShake>()->transform().SetRotation(
        Quaternion::LookRotation({1, 0, 0}));
    Shoot("Rifle", {0, 1, 0.5f}, {0, 1, 0});
    auto miss = tracers();
    ASSERT_EQ(miss.size(), 1u);
    EXPECT_NEAR(miss[0]->_endPosition.x, 1000, 1e-2);
    EXPECT_EQ(Spawned("Effect_Ground"), 1); // the wall's, from the first shot
    // An enemy's missed shot keeps its own direction.
    w.StepSeconds(1.1);
    Shoot("Enemy", {0, 1, 0.5f}, {0, 1, 0});
    auto enemyMiss = tracers();
    ASSERT_EQ(enemyMiss.size(), 1u);
    EXPECT_NEAR(enemyMiss[0]->_endPosition.y, 1001, 1e-2);
}

TEST_F(ShotTest, TheRayIsCastAtTheEndOfTheFrameWithTheRotationThen) {
    Load(json::array({Box("Left", {-6, 1, 0}, {1, 2, 2}, 0, "Wood"), Box("Ahead", {0, 1, 6}, {2, 2, 1}, 0, "Iron")}));
    // Created facing ahead, turned left before the frame ends (as a shooter's spread would).
    GameObject* b = w.manager().CreateShootBullet(*w.Template("Game/Bullet/Rifle"), {0, 1, 0.5f},
                                                  Quaternion::LookRotation({0, 0, 1}));
    b->transform().SetRotation(Quaternion::LookRotation({-1, 0, 0}));
    w.Step();
    EXPECT_EQ(Spawned("Effect_Wood"), 1);
    EXPECT_EQ(Spawned("Effect_Iron"), 0);
}

TEST_F(ShotTest, ABulletGoesBackToThePoolAfterHalfASecond) {
    Load();
    GameObject* b = Shoot("Rifle", {0, 1, 0.5f}, {0, 1, 0});
    EXPECT_TRUE(w.pool().IsSpawned(b));
    w.StepSeconds(0.4);
    EXPECT_TRUE(w.pool().IsSpawned(b));
    w.StepSeconds(0.15);
    EXPECT_FALSE(w.pool().IsSpawned(b));
    // Used again, it lives its full half second again.
    GameObject* again = Shoot("Rifle", {0, 1, 0.5f}, {0, 1, 0});
    EXPECT_EQ(again, b);
    w.StepSeconds(0.4);
    EXPECT_TRUE(w.pool().IsSpawned(b));
}

TEST_F(ShotTest, FourPelletsOnOneSoldierMakeOneHitReactionAFrameLater) {
    Load();
    AIPlayer* soldier = PlaceSoldier({0, 0, 10}, 50);
    platform::RagdollManager* ragdoll = soldier->GetComponent<platform::RagdollManager>();
    for (int i = 0; i < 4; ++i) {
        w.manager().CreateShootBullet(*w.Template("Game/Bullet/Pellet"), {0.02f * i, 1.2f, 5},
                                      Quaternion::LookRotation({0, 0, 1}));
    }
    w.Step();
    EXPECT_FLOAT_EQ(soldier->_enemyHealth, 46);
    EXPECT_TRUE(soldier->isPlayingShotGun);
    EXPECT_FALSE(ragdoll->isHitReacting());
    w.StepSeconds(0.06);
    EXPECT_FALSE(soldier->isPlayingShotGun);
    EXPECT_TRUE(ragdoll->isHitReacting());
    EXPECT_FALSE(ragdoll->isRagdoll());
}

TEST_F(ShotTest, APelletThatKillsTurnsTheGatheredHitsIntoOneRagdoll) {
    Load();
    AIPlayer* soldier = PlaceSoldier({0, 0, 10}, 3);
    platform::RagdollManager* ragdoll = soldier->GetComponent<platform::RagdollManager>();
    for (int i = 0; i < 3; ++i) {
        w.manager().CreateShootBullet(*w.Template("Game/Bullet/Pellet"), {0.02f * i, 1.2f, 5},
                                      Quaternion::LookRotation({0, 0, 1}));
    }
    w.Step();
    EXPECT_TRUE(soldier->IsAIDead());
    EXPECT_FALSE(ragdoll->isRagdoll());
    w.StepSeconds(0.06);
    EXPECT_TRUE(ragdoll->isRagdoll());
    EXPECT_FALSE(ragdoll->isHitReacting());
}

TEST_F(ShotTest, BadMaskDataIsReportedByKey) {
    Load();
    const auto bad = platform::Template::FromJson(Bullet("Bad", {{"_enemyBulletMask", "fish"}}), "Test/Bad");
    try {
        w.engine->InstantiateOrThrow(*bad);
        ADD_FAILURE() << "bad mask accepted";
    } catch (const platform::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("_enemyBulletMask"), std::string::npos) << e.what();
    }
    const auto numeric =
        platform::Template::FromJson(Bullet("Numeric", {{"_playerBulletMask", 3506435051LL}}), "Test/Num");
    GameObject* n = w.engine->InstantiateOrThrow(*numeric);
    EXPECT_EQ(static_cast<unsigned>(n->GetComponent<PlayerBulletScript>()->_playerBulletMask), 3506435051u);
}

} // namespace
