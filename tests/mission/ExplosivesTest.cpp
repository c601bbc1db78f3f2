#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/config/GameConst.h"
#include "mission/AIPlayer.h"
#include "mission/BombExplosion.h"
#include "mission/BombHealth.h"
#include "mission/C4Explosion.h"
#include "mission/C4Manage.h"
#include "mission/GameManager.h"
#include "mission/MissionWorld.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavBytes.h"
#include "platform/render/MeshRenderer.h"

using namespace game;
using namespace missiontest;
using platform::GameObject;

namespace {

json BarrelObject(const std::string& name, Vector3 at, const json& explosion = json::object(), int health = 4) {
    json boom = {{"type", "BombExplosion"}};
    for (const auto& [k, v] : explosion.items()) boom[k] = v;
    return {{"name", name},
            {"tag", "Barrel"},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "MeshRenderer"}, {"color", "#B3261E"}},
              {{"type", "BoxCollider"}, {"size", {0.6, 0.9, 0.6}}},
              {{"type", "BombHealth"}, {"maxHealth", health}},
              boom}}};
}

json Wall(Vector3 at, Vector3 size) {
    return {{"name", "Wall"},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

class ExplosivesTest : public ::testing::Test {
protected:
    ExplosivesTest() {
        w.WriteSoldier("SoldierA");
        w.WriteTemplate("Game/Effect/Blast", {{"name", "Blast"}});
        w.data.Write("Music/Explosion_One_Shot.wav", testing_support::SilentWav(0.5));
        w.data.Write("Sounds/Tick.wav", testing_support::SilentWav(0.5));
        w.WriteTemplate("Game/C4/C4", {{"name", "C4"},
                                       {"components",
                                        {{{"type", "C4Explosion"}},
                                         {{"type", "AudioSource"}, {"clip", "Sounds/Tick"}, {"loop", true}}}},
                                       {"children", {{{"name", "MinimapMarker"}}}}});
    }

    // The mission with no spawn point, the effect channel, and `extra` objects.
    void Load(const json& extra, int level = 1) {
        const json channel = {{"type", "AudioSource"}, {"playOnAwake", false}};
        json objects = extra;
        objects.push_back({{"name", "Audio"},
                           {"components", {{{"type", "AudioManager"}}}},
                           {"children",
                            {{{"name", "AudioSource_Music"}, {"components", {channel}}},
                             {{"name", "AudioSource_Sound"}, {"components", {channel}}}}}});
        ASSERT_TRUE(w.Load(level, {}, objects));
        w.Step();
        w.engine->Get<platform::Audio>().TakePlayed();
    }
    AIPlayer* PlaceSoldier(Vector3 at, float health) {
        GameObject* s = w.engine->Instantiate(*w.Template("Game/Enemy/SoldierA"));
        s->transform().SetPosition(at);
        AIPlayer* soldier = s->GetComponentInChildren<AIPlayer>();
        soldier->SetAIPlayerHp(health);
        platform::Physics::SyncTransforms(*w.engine);
        return soldier;
    }
    BombHealth& Barrel(const std::string& name = "Barrel") { return *w.engine->Find(name)->GetComponent<BombHealth>(); }
    bool Exists(const std::string& name) const { return w.engine->Find(name) != nullptr; }

    MissionWorld w;
};

// --- barrels

struct FuseCase {
    int health;
    int hit;
    float fuse; // seconds until the explosion; 0: none
};

void PrintTo(const FuseCase& c, std::ostream* os) {
    *os << "a hit of " << c.hit << " on a barrel of health " << c.health << ": fuse " << c.fuse << " s";
}

class FuseTest : public ExplosivesTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(FuseTest, TheLastHitLightsAFuseByItsStrength) {
    const FuseCase& c = GetParam();
    Load(json::array({BarrelObject("Barrel", {0, 0.5f, 20}, json::object(), c.health)}));
    Barrel().Damage({0, 0, 1}, c.hit);
    EXPECT_EQ(Barrel().maxHealth, c.health - c.hit);
    if (c.fuse == 0) {
        w.StepSeconds(2);
        EXPECT_TRUE(Exists("Barrel"));
        return;
    }
    w.StepSeconds(c.fuse - 0.05);
    EXPECT_TRUE(Exists("Barrel"));
    w.StepSeconds(0.1);
    EXPECT_FALSE(Exists("Barrel"));
    EXPECT_EQ(w.engine->Get<platform::Audio>().TakePlayed(), std::vector<std::string>{"Explosion_One_Shot"});
}

INSTANTIATE_TEST_SUITE_P(Fuses, FuseTest,
                         ::testing::Values(FuseCase{4, 4, 0.2f}, FuseCase{4, 5, 0.8f}, FuseCase{4, 3, 0},
                                           FuseCase{1, 2, 0.2f}, FuseCase{10, 12, 0.8f}),
                         [](const auto& info) {
                             return "Hit" + std::to_string(info.param.hit) + "OnHealth" +
                                    std::to_string(info.param.health);
                         });

TEST_F(ExplosivesTest, AHitTurnsTheBarrelWhite) {
    Load(json::array({BarrelObject("Barrel", {0, 0.5f, 20})}));
    BombHealth& b = Barrel();
    b.Damage({0, 0, 1}, 1);
    EXPECT_TRUE(b.isBling);
    EXPECT_FALSE(b.isAddBlingBum);
    const platform::Color c = b.GetComponent<platform::MeshRenderer>()->material().color;
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 1);
    EXPECT_FLOAT_EQ(c.b, 1);
    EXPECT_FLOAT_EQ(c.a, 1);
}

TEST_F(ExplosivesTest, ABarrelHarmsSoldiersAndThePlayerWithinItsRadiusOnly) {
    Load(json::array({BarrelObject("Barrel", {0, 0.5f, 10}, {{"FXPrefabs", {"Game/Effect/Blast"}}})}));
    AIPlayer* near100 = PlaceSoldier({3, 0, 10}, 100);
    AIPlayer* near101 = PlaceSoldier({-3, 0, 10}, 101);
    AIPlayer* far = PlaceSoldier({0, 0, 28}, 5); // every part beyond 15
    Barrel().Damage({0, 0, 1}, 4);
    w.StepSeconds(0.25);
    ASSERT_FALSE(Exists("Barrel"));
    EXPECT_TRUE(near100->IsAIDead());
    EXPECT_FALSE(near101->IsAIDead());
    EXPECT_FLOAT_EQ(near101->_enemyHealth, 1);
    EXPECT_FALSE(far->IsAIDead());
    EXPECT_FLOAT_EQ(far->_enemyHealth, 5);
    EXPECT_EQ(w.manager().GetPlayerHealth(), 93); // the player, 10 away
    EXPECT_GT(w.shake().strength(), 0);
    GameObject* blast = w.engine->Find("Blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(blast->transform().position().z, 10, 1e-4);
}

TEST_F(ExplosivesTest, APlayerOutOfReachIsNotHurt) {
    Load(json::array({BarrelObject("Barrel", {0, 0.5f, 17})}));
    Barrel().Damage({0, 0, 1}, 4);
    w.StepSeconds(0.25);
    ASSERT_FALSE(Exists("Barrel"));
    EXPECT_EQ(w.manager().GetPlayerHealth(), 100);
    EXPECT_EQ(w.shake().strength(), 0);
}

TEST_F(ExplosivesTest, ASoldierIsDamagedOncePerExplosionUnlessMultiDamageIsAllowed) {
    for (bool multi : {false, true}) {
        Load(json::array({BarrelObject("Barrel", {0, 0.5f, 20}, {{"AllowMultiDamage", multi}})}));
        AIPlayer* s = PlaceSoldier({2, 0, 20}, 250);
        Barrel().Damage({0, 0, 1}, 4);
        w.StepSeconds(0.25);
        // The test soldier has three body colliders.
        if (multi) {
            EXPECT_TRUE(s->IsAIDead());
        } else {
            EXPECT_FLOAT_EQ(s->_enemyHealth, 150);
        }
    }
}

TEST_F(ExplosivesTest, CoverHidesASoldierWhenTheExplosionAllowsIt) {
    for (bool cover : {false, true}) {
        Load(json::array(
            {BarrelObject("Barrel", {0, 0.5f, 20}, {{"AllowCover", cover}}), Wall({0, 1.5f, 23}, {6, 3, 0.5f})}));
        AIPlayer* hidden = PlaceSoldier({0, 0, 26}, 50);
        AIPlayer* open = PlaceSoldier({6, 0, 18}, 50);
        Barrel().Damage({0, 0, 1}, 4);
        w.StepSeconds(0.25);
        EXPECT_EQ(hidden->IsAIDead(), !cover) << "cover " << cover;
        EXPECT_TRUE(open->IsAIDead()) << "cover " << cover;
    }
}

TEST_F(ExplosivesTest, TheFirstExplosionTakesThePendingFusesWithIt) {
    Load(json::array({BarrelObject("Barrel", {0, 0.5f, 20})}));
    AIPlayer* s = PlaceSoldier({2, 0, 20}, 150);
    Barrel().Damage({0, 0, 1}, 4); // 0.2 s
    w.StepSeconds(0.1);
    Barrel().Damage({0, 0, 1}, 1); // another 0.2 s fuse, due after the first explosion
    w.StepSeconds(1);
    EXPECT_FALSE(Exists("Barrel"));
    EXPECT_FLOAT_EQ(s->_enemyHealth, 50);
    EXPECT_EQ(w.engine->Get<platform::Audio>().TakePlayed(), std::vector<std::string>{"Explosion_One_Shot"});
}

TEST_F(ExplosivesTest, OtherBarrelsAreNotSetOff) {
    Load(json::array({BarrelObject("Barrel", {0, 0.5f, 20}), BarrelObject("Other", {2, 0.5f, 20})}));
    Barrel().Damage({0, 0, 1}, 4);
    w.StepSeconds(1);
    EXPECT_FALSE(Exists("Barrel"));
    ASSERT_TRUE(Exists("Other"));
    EXPECT_EQ(Barrel("Other").maxHealth, 4);
}

// --- charges

json ChargeObjects() {
    return json::array({{{"name", "C4Manage"}, {"components", {{{"type", "C4Manage"}}}}},
                        {{"name", "Near"}, {"tag", "C4Point"}, {"position", {5, 0, 0}}},
                        {{"name", "Far"}, {"tag", "C4Point"}, {"position", {-40, 0, 0}}}});
}

GameObject* FindCharge(platform::Engine& engine) {
    GameObject* c = engine.Find("C4");
    return c && !c->isDestroying() ? c : nullptr;
}

TEST_F(ExplosivesTest, NoChargeUpToLevel120) {
    Load(ChargeObjects(), 120);
    w.StepSeconds(45);
    EXPECT_EQ(FindCharge(*w.engine), nullptr);
}

TEST_F(ExplosivesTest, AboveLevel120AChargeIsPlantedNearThePlayerAndExplodes5SecondsLater) {
    Load(ChargeObjects(), 121);
    const double start = w.engine->time().time;
    ASSERT_TRUE(w.StepUntil([&] { return FindCharge(*w.engine) != nullptr; }, 25));
    const double planted = w.engine->time().time - start;
    EXPECT_GE(planted, 10 - 0.05);
    EXPECT_LE(planted, 20 + 0.05);
    GameObject* charge = FindCharge(*w.engine);
    ASSERT_NE(charge->transform().parent(), nullptr);
    EXPECT_EQ(charge->transform().parent()->gameObject().name(), "Near");
    EXPECT_NEAR(charge->transform().position().x, 5, 1e-4);
    EXPECT_TRUE(charge->GetComponent<platform::AudioSource>()->isPlaying());
    w.StepSeconds(4.9);
    EXPECT_EQ(w.manager().GetPlayerHealth(), 100);
    w.StepSeconds(0.15);
    EXPECT_EQ(w.manager().GetPlayerHealth(), 90);
    EXPECT_GT(w.shake().strength(), 0);
}

TEST_F(ExplosivesTest, TheChargeGoesToThePointNearestThePlayerAtThatMoment) {
    Load(ChargeObjects(), 121);
    w.player().transform().SetPosition({-38, 0, 0});
    ASSERT_TRUE(w.StepUntil([&] { return FindCharge(*w.engine) != nullptr; }, 25));
    EXPECT_EQ(FindCharge(*w.engine)->transform().parent()->gameObject().name(), "Far");
}

TEST_F(ExplosivesTest, TheEndOfTheMissionDefusesTheChargeAndStopsThePlanting) {
    Load(ChargeObjects(), 121);
    ASSERT_TRUE(w.StepUntil([&] { return FindCharge(*w.engine) != nullptr; }, 25));
    w.StepSeconds(4);
    w.manager().SetCurrentGameState(GameState::GameEnd);
    GameObject* charge = FindCharge(*w.engine);
    ASSERT_NE(charge, nullptr);
    EXPECT_FALSE(charge->GetComponent<platform::AudioSource>()->isPlaying());
    EXPECT_EQ(charge->GetComponent<platform::AudioSource>()->clip(), nullptr);
    w.StepSeconds(40);
    EXPECT_EQ(w.manager().GetPlayerHealth(), 100);
    EXPECT_EQ(w.engine->Find("Near")->transform().childCount() + w.engine->Find("Far")->transform().childCount(), 1);
}

TEST_F(ExplosivesTest, WithoutPlantPointsNothingIsPlanted) {
    Load(json::array({{{"name", "C4Manage"}, {"components", {{{"type", "C4Manage"}}}}}}), 121);
    w.StepSeconds(25);
    EXPECT_EQ(FindCharge(*w.engine), nullptr);
}

TEST_F(ExplosivesTest, AChargeHarmsSoldiersAndRemovesItsMarker) {
    Load(json::array({{{"name", "Point"}, {"tag", "C4Point"}, {"position", {0, 0, 30}}}}), 1);
    AIPlayer* s = PlaceSoldier({3, 0, 30}, 20);
    GameObject* point = w.engine->Find("Point");
    GameObject* charge = w.engine->Instantiate(*w.Template("Game/C4/C4"), &point->transform());
    charge->transform().SetLocalPosition({0, 0, 0});
    w.StepSeconds(5.1);
    EXPECT_TRUE(s->IsAIDead());
    EXPECT_EQ(w.manager().GetPlayerHealth(), 100); // 30 away
    EXPECT_EQ(FindCharge(*w.engine), nullptr);
    EXPECT_EQ(w.engine->Find("MinimapMarker"), nullptr);
    const auto played = w.engine->Get<platform::Audio>().TakePlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "Explosion_One_Shot"), played.end());
}

} // namespace
