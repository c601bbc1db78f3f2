#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/events/Listener.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "mission/MissionWorld.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavBytes.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"

using namespace game;
using namespace missiontest;
using platform::GameObject;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

class AIPlayerTest : public ::testing::Test {
protected:
    AIPlayerTest() {
        w.data.Write("Sounds/Hurt.wav", testing_support::SilentWav(0.3));
        w.data.Write("Sounds/Death.wav", testing_support::SilentWav(0.5));
        w.WriteSoldier("SoldierA", {{"_hurtClip", "Sounds/Hurt"}, {"_deathClip", "Sounds/Death"}});
        AIPlayer::onKillReward = [this](int coins) { rewards.push_back(coins); };
        Bus().AddEventListener(EventStringEnum::OnHeadshotEnemy,
                               Listener(this, "headshot", [this] { ++headshotEvents; }));
    }
    ~AIPlayerTest() override {
        Bus().RemoveEventListener(EventStringEnum::OnHeadshotEnemy,
                                  Listener(this, "headshot", [this] { ++headshotEvents; }));
    }

    // A mission of `level` whose soldiers have appeared (2 s after the start).
    void Start(int level = 5) {
        ASSERT_TRUE(w.Load(level));
        w.StepSeconds(2.05);
        w.engine->Get<platform::Audio>().TakePlayed();
    }
    AIPlayer& First() { return *w.Soldiers().front(); }

    MissionWorld w;
    std::vector<int> rewards;
    int headshotEvents = 0;
};

TEST_F(AIPlayerTest, SpawnHealthReachesTheKit) {
    Start();
    AIPlayer& s = First();
    ASSERT_TRUE(s.AI_Player);
    EXPECT_FLOAT_EQ(s.AI_Player->GetComponent<platform::SoldierHealth>()->health, 14);
    EXPECT_FLOAT_EQ(s.ApplyDamage(4), 10);
    EXPECT_FLOAT_EQ(s.AI_Player->GetComponent<platform::SoldierHealth>()->health, 10);
    EXPECT_EQ(w.engine->Get<platform::Audio>().TakePlayed(), std::vector<std::string>{"Hurt"});
    // While the hurt sound plays, another hit is silent.
    s.ApplyDamage(1);
    EXPECT_TRUE(w.engine->Get<platform::Audio>().TakePlayed().empty());
}

TEST_F(AIPlayerTest, AnExplosionKillsAndTheRagdollFollowsAfterTheGatheringWindow) {
    Start(1); // health 6
    AIPlayer& s = First();
    auto* ragdoll = s.GetComponent<platform::RagdollManager>();
    s.ApplyDamageGrenade({0, 0, 1});
    EXPECT_TRUE(s.IsAIDead());
    EXPECT_FALSE(s.AI_Player);
    EXPECT_FALSE(ragdoll->isRagdoll());
    w.StepSeconds(0.03);
    EXPECT_FALSE(ragdoll->isRagdoll());
    w.StepSeconds(0.04);
    EXPECT_TRUE(ragdoll->isRagdoll());
    EXPECT_EQ(w.manager().KillEnemyNum(), 1);
    EXPECT_EQ(rewards, std::vector<int>{150});
    // The soldier's animation is off, and later damage changes nothing.
    for (auto* a : s.transform().root().gameObject().GetComponentsInChildren<platform::SoldierAnimation>(true)) {
        EXPECT_FALSE(a->enabled());
    }
    const float health = s._enemyHealth;
    s.ApplyDamageGrenade({0, 0, 1});
    EXPECT_FLOAT_EQ(s.ApplyDamage(50), health);
    EXPECT_EQ(w.manager().KillEnemyNum(), 1);
}

TEST_F(AIPlayerTest, AStrongSoldierSurvivesAnExplosion) {
    Start();
    AIPlayer& s = First();
    s.SetAIPlayerHp(150);
    s.ApplyDamageGrenade({1, 0, 0});
    EXPECT_FALSE(s.IsAIDead());
    EXPECT_FLOAT_EQ(s._enemyHealth, 50);
    w.StepSeconds(0.06);
    EXPECT_TRUE(s.GetComponent<platform::RagdollManager>()->isHitReacting());
}

TEST_F(AIPlayerTest, HeadshotAndBodyKillsCountAndPayTheirReward) {
    Start();
    auto soldiers = w.Soldiers();
    ASSERT_GE(soldiers.size(), 2u);
    soldiers[0]->isHeadShot = true;
    soldiers[0]->SetIsAIDead(true);
    EXPECT_EQ(w.manager().KillEnemyNum(), 1);
    EXPECT_EQ(w.manager().HeadShotEnemyNum(), 1);
    EXPECT_EQ(headshotEvents, 1);
    soldiers[1]->SetIsAIDead(true);
    EXPECT_EQ(w.manager().KillEnemyNum(), 2);
    EXPECT_EQ(w.manager().HeadShotEnemyNum(), 1);
    EXPECT_EQ(headshotEvents, 1);
    EXPECT_EQ(rewards, (std::vector<int>{300, 150}));
    // The rewards follow the configuration.
    GameConst::GetInstance().killPerEnemyReward = 10;
    w.Soldiers().front()->SetIsAIDead(true);
    EXPECT_EQ(rewards.back(), 10);
}

TEST_F(AIPlayerTest, DyingTwiceCountsOnce) {
    Start();
    AIPlayer& s = First();
    s.SetIsAIDead(true);
    s.SetIsAIDead(true);
    EXPECT_EQ(w.manager().KillEnemyNum(), 1);
    EXPECT_EQ(w.manager()._enemyDeathCount, 1);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(w.engine->Get<platform::Audio>().TakePlayed(), std::vector<std::string>{"Death"});
}

TEST_F(AIPlayerTest, WithoutAHudNoRewardIsShown) {
    AIPlayer::onKillReward = nullptr;
    Start();
    First().SetIsAIDead(true);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(w.manager().KillEnemyNum(), 1);
}

TEST_F(AIPlayerTest, TheDeadDropTheirWeapon495SecondsLater) {
    Start();
    AIPlayer& s = First();
    const Vector3 at = s.transform().position();
    const auto gun = w.Template("Game/PickUpWeapons/TestGun");
    s.SetIsAIDead(true);
    w.StepSeconds(4.9);
    EXPECT_EQ(w.pool().SpawnedCount(*gun), 0);
    w.StepSeconds(0.1);
    ASSERT_EQ(w.pool().SpawnedCount(*gun), 1);
    GameObject* item = w.engine->Find("TestGun");
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->transform().position().x, at.x, 1e-4);
    EXPECT_NEAR(item->transform().position().y, at.y + 0.7f, 1e-4);
    EXPECT_NEAR(s.deathPosition.x, at.x, 1e-4);
}

TEST_F(AIPlayerTest, TheLastSoldierOfAWonMissionDropsNothing) {
    Start(1); // 2 soldiers
    const auto gun = w.Template("Game/PickUpWeapons/TestGun");
    for (AIPlayer* s : w.Soldiers()) s->SetIsAIDead(true);
    w.Step();
    ASSERT_EQ(w.manager()._gameResult, GameResult::Win);
    w.StepSeconds(6); // past the 4.95 s of the drops
    EXPECT_EQ(w.pool().SpawnedCount(*gun), 0);
}

TEST_F(AIPlayerTest, TheEndOfTheMissionHidesTheSoldiers) {
    Start();
    auto soldiers = w.Soldiers();
    ASSERT_EQ(soldiers.size(), 3u);
    soldiers[0]->SetIsAIDead(true);
    GameObject& deadRoot = soldiers[0]->transform().root().gameObject();
    GameObject& liveRoot = soldiers[1]->transform().root().gameObject();
    Bus().TriggerEvent(EventStringEnum::OnGameEnd);
    EXPECT_FALSE(liveRoot.activeSelf());
    EXPECT_FALSE(soldiers[1]->gameObject().activeSelf());
    EXPECT_TRUE(deadRoot.activeSelf()); // its AI object was already let go
    EXPECT_FALSE(soldiers[0]->gameObject().activeSelf());
}

TEST_F(AIPlayerTest, TheAIQualitySettingReachesTheAiming) {
    for (int quality : {0, 1}) {
        platform::PlayerPrefs::SetInt("HighAIQuality", quality);
        GameObject* s = w.engine->Instantiate(*w.Template("Game/Enemy/SoldierA"));
        w.Step();
        EXPECT_EQ(s->GetComponent<platform::SoldierAiming>()->highQuality, quality == 1) << quality;
    }
}

TEST_F(AIPlayerTest, OnlyTheLastOfAKindOfReactionInAWindowRuns) {
    Start();
    AIPlayer& s = First();
    s.SetAIPlayerHp(50);
    auto* ragdoll = s.GetComponent<platform::RagdollManager>();
    auto* chest = s.gameObject().GetComponentInChildren<platform::BodyCollider>();
    s.ApplyRigidoll({chest->index}, {0, 0, 1}, chest, false, true);
    s.ApplyRigidoll({chest->index}, {0, 0, 2}, chest, false, true);
    EXPECT_TRUE(s.isPlayingShotGun);
    EXPECT_TRUE(s.shottedCallBack);
    EXPECT_FALSE(s.shottedCallBack_Dead);
    w.StepSeconds(0.06);
    EXPECT_TRUE(ragdoll->isHitReacting());
    EXPECT_FALSE(s.shottedCallBack);
    // Not gathered: at once.
    s.ApplyRigidoll({chest->index}, {0, 0, 1}, chest, true, false);
    EXPECT_TRUE(ragdoll->isRagdoll());
}

} // namespace
