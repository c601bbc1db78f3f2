#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/events/Listener.h"
#include "core/ui/UIGameController.h"
#include "mission/GameManager.h"
#include "mission/MissionWorld.h"
#include "mission/PlayerBulletScript.h"
#include "platform/kits/ai/SoldierGun.h"

using namespace game;
using namespace missiontest;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// Counts the triggers of a no-argument event while alive.
class EventCounter {
public:
    explicit EventCounter(const char* name) : name_(name) {
        Bus().AddEventListener(name_, Listener(this, "count", [this] { ++count; }));
    }
    ~EventCounter() {
        Bus().RemoveEventListener(name_, Listener(this, "count", [this] { ++count; }));
    }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    int count = 0;

private:
    const char* name_;
};

void KillOne(MissionWorld& w) {
    auto soldiers = w.Soldiers();
    ASSERT_FALSE(soldiers.empty());
    soldiers.front()->SetIsAIDead(true);
}

// --- level rules

struct LevelCase {
    int level;
    int isLowEnemyNum;
    int enemies;
    float health;
    int batch;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level << ", IsLowEnemyNum " << c.isLowEnemyNum << ": " << c.enemies << " enemies of health "
        << c.health << ", " << c.batch << " at once";
}

class GameManagerLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GameManagerLevelTest, EnemyCountHealthAndBatchFollowTheLevel) {
    const LevelCase& c = GetParam();
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    platform::PlayerPrefs::SetInt("IsLowEnemyNum", c.isLowEnemyNum);
    ASSERT_TRUE(w.Load(c.level));
    w.Step();
    GameManager& m = w.manager();
    EXPECT_EQ(m.level, c.level);
    EXPECT_EQ(m.EnemiesCount(), c.enemies);
    EXPECT_FLOAT_EQ(m.enemyHealth, c.health);
    EXPECT_EQ(m._eachPerEnemy, c.batch);
    // The first batch, 2 s after the first frame, is one batch or all there are, each soldier
    // with the level's health.
    w.StepSeconds(2.05);
    EXPECT_EQ(m.EnemyLiveCount(), std::min(c.batch, c.enemies));
    for (AIPlayer* s : w.Soldiers()) {
        EXPECT_FLOAT_EQ(s->_enemyHealth, c.health);
        EXPECT_FLOAT_EQ(s->_maxAIHp, c.health);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GameManagerLevelTest,
    ::testing::Values(LevelCase{1, 0, 2, 6, 3}, LevelCase{1, 1, 2, 6, 3}, LevelCase{5, 0, 7, 14, 3},
                      LevelCase{9, 0, 11, 22, 3}, LevelCase{9, 1, 11, 22, 3}, LevelCase{10, 0, 12, 12, 5},
                      LevelCase{10, 1, 12, 12, 3}, LevelCase{12, 0, 12, 16, 5}, LevelCase{12, 1, 12, 16, 3},
                      LevelCase{19, 0, 12, 30, 5}, LevelCase{20, 0, 12, 20, 5}, LevelCase{40, 0, 12, 36, 5},
                      LevelCase{40, 1, 12, 36, 3}),
    [](const auto& info) {
        return "Level" + std::to_string(info.param.level) + (info.param.isLowEnemyNum ? "Low" : "");
    });

TEST(GameManagerTest, ASmallerEnemyMaximumCapsTheCount) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    GameConst::GetInstance().enemyMaxCount = 4;
    ASSERT_TRUE(w.Load(7));
    w.Step();
    EXPECT_EQ(w.manager().EnemiesCount(), 4);
}

// --- spawning

TEST(GameManagerTest, BatchesRefillOnEachDeathAndTheLastDeathWins) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(5));
    EventCounter ended(EventStringEnum::OnGameEnd);
    GameManager& m = w.manager();
    w.StepSeconds(1.9);
    EXPECT_EQ(m.EnemyLiveCount(), 0);
    w.StepSeconds(0.15);
    EXPECT_EQ(m.EnemyLiveCount(), 3);
    EXPECT_EQ(m._alreadySpawnEnemyCount, 3);
    for (int death = 1; death <= 7; ++death) {
        KillOne(w);
        EXPECT_EQ(m._enemyDeathCount, death);
        EXPECT_EQ(m._alreadySpawnEnemyCount, std::min(7, 3 + death));
        EXPECT_EQ(m.EnemyLiveCount(), std::min(7, 3 + death) - death);
        EXPECT_LE(m.EnemyLiveCount(), 3);
        EXPECT_EQ(m.KillEnemyNum(), death);
        if (death < 7) {
            w.Step();
            EXPECT_EQ(m.GetCurrentGameState(), GameState::Gaming);
        }
    }
    // The win is found by the first per-frame test after the last death.
    EXPECT_EQ(m.GetCurrentGameState(), GameState::Gaming);
    w.Step();
    EXPECT_EQ(m.GetCurrentGameState(), GameState::GameEnd);
    EXPECT_EQ(m._gameResult, GameResult::Win);
    EXPECT_TRUE(m.isGameEnd);
    EXPECT_EQ(ended.count, 0);
}

TEST(GameManagerTest, EachSpawnPointIsUsedOncePerCycle) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(5)); // 7 enemies, 4 spawn points
    w.StepSeconds(2.05);
    std::vector<float> xs;
    std::set<const AIPlayer*> seen;
    auto record = [&] {
        for (AIPlayer* s : w.Soldiers()) {
            if (seen.insert(s).second) xs.push_back(s->transform().position().x);
        }
    };
    record();
    while (xs.size() < 7) {
        KillOne(w);
        record();
    }
    ASSERT_EQ(xs.size(), 7u);
    const std::set<float> firstCycle(xs.begin(), xs.begin() + 4);
    EXPECT_EQ(firstCycle.size(), 4u) << "the first four soldiers use the four points";
    const std::set<float> secondCycle(xs.begin() + 4, xs.end());
    EXPECT_EQ(secondCycle.size(), 3u) << "the next cycle starts over and uses each point once";
    for (float x : xs) EXPECT_TRUE(x == -10 || x == 0 || x == 10 || x == 20) << x;
}

TEST(GameManagerTest, TemplatesAreUsedInTurn) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    w.WriteSoldier("SoldierB");
    w.WriteSoldier("SoldierC");
    ASSERT_TRUE(w.Load(5));
    w.StepSeconds(2.05);
    std::vector<std::string> kinds;
    std::set<const AIPlayer*> seen;
    auto record = [&] {
        for (AIPlayer* s : w.Soldiers()) {
            if (seen.insert(s).second) kinds.push_back(s->transform().root().gameObject().tag());
        }
    };
    record();
    while (kinds.size() < 7) {
        KillOne(w);
        record();
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"SoldierA", "SoldierB", "SoldierC", "SoldierA", "SoldierB", "SoldierC",
                                               "SoldierA"}));
}

TEST(GameManagerTest, SpawnPointsGivenByTheSceneAreUsedAsTheyAre) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    json objects = MissionWorld::MissionObjects({{-10, 0, 30}, {10, 0, 30}},
                                                json::array({{{"name", "Gate"}, {"position", {5, 0, 40}}}}));
    for (auto& o : objects) {
        if (o["name"] == "GameManager") o["components"][0]["enemiesSpwanPosition"] = {"Gate"};
    }
    GameConst::GetInstance().currentMapLevel = 1;
    ASSERT_TRUE(w.LoadObjects(objects));
    w.StepSeconds(2.05);
    const auto soldiers = w.Soldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    for (AIPlayer* s : soldiers) EXPECT_FLOAT_EQ(s->transform().position().z, 40);
}

// --- the clock and the end

TEST(GameManagerTest, TheClockCountsDownAndFailsTheMissionAtZero) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    GameManager& m = w.manager();
    EXPECT_EQ(m.GameTimeLeft(), 600);
    EXPECT_EQ(m.TotalGameTime(), 600);
    w.StepSeconds(10.05);
    EXPECT_EQ(m.GameTimeLeft(), 590);
    m.SetGameTimeLeft(1);
    ASSERT_TRUE(w.StepUntil([&] { return m.GameTimeLeft() == 0; }, 2));
    EXPECT_EQ(m.GetCurrentGameState(), GameState::Gaming);
    w.Step();
    EXPECT_EQ(m.GetCurrentGameState(), GameState::GameEnd);
    EXPECT_EQ(m._gameResult, GameResult::Fail);
    // The clock stops with the mission.
    w.StepSeconds(3);
    EXPECT_EQ(m.GameTimeLeft(), 0);
}

TEST(GameManagerTest, TheClockFollowsScaledTime) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.Step(); // the mission's start sets the time scale to 1
    w.engine->time().timeScale = 0.5f;
    w.Step(4 * 60 + 3); // 4 s of frames, 2 s of game time
    EXPECT_EQ(w.manager().GameTimeLeft(), 598);
}

TEST(GameManagerTest, TheEndSequenceRunsOnce2SecondsAfterTheFirstResult) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    EventCounter ended(EventStringEnum::OnGameEnd);
    w.Step();
    GameManager& m = w.manager();
    w.hub().attack.ForceStart();
    m.SetCurrentGameResult(GameResult::Win);
    w.StepSeconds(1);
    m.SetCurrentGameResult(GameResult::Fail); // stored, but no second sequence
    EXPECT_EQ(m._gameResult, GameResult::Fail);
    w.StepSeconds(0.9);
    EXPECT_EQ(ended.count, 0);
    w.StepSeconds(0.15);
    EXPECT_EQ(ended.count, 1);
    ASSERT_NE(UIGameController::GetInstance(), nullptr);
    EXPECT_EQ(UIGameController::GetInstance()->windowStack, std::vector<UIType>{UIType::Settlement});
    // The player's attack stops with the controls.
    EXPECT_FALSE(w.hub().attack.isActive());
    w.StepSeconds(3);
    EXPECT_EQ(ended.count, 1);
    EXPECT_EQ(UIGameController::GetInstance()->windowStack.size(), 1u);
}

TEST(GameManagerTest, ADrawIsStoredAndStartsNothing) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    EventCounter ended(EventStringEnum::OnGameEnd);
    w.Step();
    w.manager().SetCurrentGameResult(GameResult::Draw);
    EXPECT_EQ(w.manager()._gameResult, GameResult::Draw);
    EXPECT_FALSE(w.manager().isGameEnd);
    w.StepSeconds(3);
    EXPECT_EQ(ended.count, 0);
    EXPECT_EQ(w.manager().GetCurrentGameState(), GameState::Gaming);
}

TEST(GameManagerTest, ThePlayersDeathFailsTheMissionOnlyOnceTheKitsDeathStarted) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.Step();
    GameManager& m = w.manager();
    // A pending revival keeps the mission running.
    std::function<void(bool)> answer;
    w.damage().revivalDecision = [&](std::function<void(bool)> decide) { answer = std::move(decide); };
    m.DamagePlayerHealth(150);
    EXPECT_EQ(m.GetPlayerHealth(), 0);
    w.StepSeconds(1);
    EXPECT_EQ(m.GetCurrentGameState(), GameState::Gaming);
    ASSERT_TRUE(answer);
    answer(false);
    w.Step();
    EXPECT_EQ(m.GetCurrentGameState(), GameState::GameEnd);
    EXPECT_EQ(m._gameResult, GameResult::Fail);
}

TEST(GameManagerTest, StateChangesAreAnnounced) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    std::vector<GameState> seen;
    const Listener listener(&seen, "state", [&](GameState s) { seen.push_back(s); });
    Bus().AddEventListener(EventStringEnum::OnGameStateChanged, listener);
    w.Step();
    w.manager().SetCurrentGameState(GameState::GameEnd);
    Bus().RemoveEventListener(EventStringEnum::OnGameStateChanged, listener);
    EXPECT_EQ(seen, std::vector<GameState>{GameState::GameEnd});
}

TEST(GameManagerTest, DeathsAfterTheEndStillCount) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.StepSeconds(2.05);
    w.manager().SetCurrentGameState(GameState::GameEnd);
    w.manager().SetCurrentGameResult(GameResult::Fail);
    KillOne(w);
    EXPECT_EQ(w.manager().KillEnemyNum(), 1);
}

// --- the player

TEST(GameManagerTest, PlayerHealthDamageAndRevival) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.Step();
    GameManager& m = w.manager();
    m.MaxPlayerHealth = 150;
    EXPECT_EQ(m.GetPlayerHealth(), 100);
    m.DamagePlayerHealth(12.7f);
    EXPECT_EQ(m.GetPlayerHealth(), 87); // truncated
    m.PlayerRevival();
    EXPECT_EQ(m.GetPlayerHealth(), 100); // always 100, not MaxPlayerHealth
}

TEST(GameManagerTest, WithoutAPlayerHealthIsZeroAndDamageDoesNothing) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    json objects = MissionWorld::MissionObjects({{0, 0, 30}});
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const json& o) { return o["name"] == "Player"; }),
                  objects.end());
    GameConst::GetInstance().currentMapLevel = 1;
    ASSERT_TRUE(w.LoadObjects(objects));
    w.StepSeconds(3);
    GameManager& m = w.manager();
    EXPECT_EQ(m.GetPlayerHealth(), 0);
    m.DamagePlayerHealth(5);
    m.PlayerRevival();
    m.TryReload();
    w.StepSeconds(3);
    EXPECT_EQ(m.GetCurrentGameState(), GameState::Gaming);
    EXPECT_TRUE(w.log.HasError("no \"Player\""));
}

// Counts the auto-reload attempts of the player's hub.
struct ReloadCounter {
    explicit ReloadCounter(platform::PlayerEventHub& hub) {
        hub.autoReload.SetHandler([this] {
            times.push_back(platform::Engine::Current().time().time);
            return true;
        });
    }
    std::vector<double> times;
};

TEST(GameManagerTest, AnEmptyMagazineReloadsAfterAShortPause) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.Step();
    ReloadCounter reloads(w.hub());
    const double start = w.engine->time().time;
    w.manager().TryReload();
    w.StepSeconds(0.25);
    EXPECT_TRUE(reloads.times.empty());
    w.StepSeconds(0.1);
    ASSERT_EQ(reloads.times.size(), 1u);
    EXPECT_NEAR(reloads.times[0] - start, 0.3, 0.02);
}

TEST(GameManagerTest, ASniperReloadsAfterLeavingTheScope) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.Step();
    GameManager& m = w.manager();
    ReloadCounter reloads(w.hub());
    int zoomStops = 0;
    w.hub().zoom.onStop.Add([&] { ++zoomStops; });
    w.hub().zoom.ForceStart();
    m.SetIsSniper(true);
    m._isSniperZoom = true;
    m.TryReload();
    w.StepSeconds(0.75);
    EXPECT_EQ(zoomStops, 0);
    w.StepSeconds(0.1);
    EXPECT_EQ(zoomStops, 1);
    w.StepSeconds(0.7);
    EXPECT_TRUE(reloads.times.empty());
    w.StepSeconds(0.1);
    EXPECT_EQ(reloads.times.size(), 1u);

    // Switching away from the sniper weapon in between cancels the rest.
    m.TryReload();
    w.StepSeconds(0.4);
    m.SetIsSniper(false);
    w.StepSeconds(2);
    EXPECT_EQ(reloads.times.size(), 1u);
}

TEST(GameManagerTest, ZoomingInWithAnEmptySniperReloads) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.Step();
    GameManager& m = w.manager();
    ReloadCounter reloads(w.hub());
    m.SetIsSniper(true);
    w.hub().currentWeaponAmmoCount.Set(3);
    m.SetIsSniperZoom(true);
    EXPECT_TRUE(m.IsSniperZoom());
    w.StepSeconds(1.1);
    EXPECT_TRUE(reloads.times.empty()) << "ammunition left";
    w.hub().currentWeaponAmmoCount.Set(0);
    m.SetIsSniperZoom(true);
    w.StepSeconds(0.9);
    EXPECT_TRUE(reloads.times.empty());
    w.StepSeconds(0.2);
    EXPECT_EQ(reloads.times.size(), 1u);
    // Not while dead.
    w.hub().dead.ForceStart();
    m.SetIsSniperZoom(true);
    w.StepSeconds(1.1);
    EXPECT_EQ(reloads.times.size(), 1u);
}

// --- the pool and the shots

TEST(GameManagerTest, ShotBulletsComeFromThePoolAndTheSniperRifleAnnouncesItsShot) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    w.WriteTemplate("Game/Bullet/Plain", {{"name", "Plain"}});
    w.WriteTemplate("Game/Bullet/Sniper", Bullet("Sniper", {{"isAWM", true}}));
    ASSERT_TRUE(w.Load(1));
    w.Step();
    EventCounter fired(EventStringEnum::OnWeaponFired);
    GameManager& m = w.manager();
    const auto sniper = w.Template("Game/Bullet/Sniper");
    const auto plain = w.Template("Game/Bullet/Plain");
    const platform::Quaternion turn = platform::Quaternion::Euler(0, 90, 0);
    platform::GameObject* b = m.CreateShootBullet(*sniper, {1, 2, 3}, turn);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(fired.count, 1);
    EXPECT_TRUE(w.pool().IsSpawned(b));
    EXPECT_NEAR(b->transform().position().z, 3, 1e-5);
    EXPECT_NEAR(b->transform().forward().x, 1, 1e-5);
    // A template without the resolver is only placed.
    platform::GameObject* p = m.CreateShootBullet(*plain, {4, 5, 6}, platform::Quaternion::identity());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(fired.count, 1);
    EXPECT_NEAR(p->transform().position().x, 4, 1e-5);
    // The resolved bullet goes back to the pool after its life; the plain one stays out.
    w.StepSeconds(0.6);
    EXPECT_FALSE(w.pool().IsSpawned(b));
    EXPECT_TRUE(w.pool().IsSpawned(p));
}

TEST(GameManagerTest, TheSoldiersGunsShootThroughTheMissionWhileItLives) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    w.WriteTemplate("Game/Bullet/Enemy", Bullet("Enemy", {{"isFromEnemy", true}}));
    ASSERT_TRUE(w.Load(1));
    w.Step();
    const auto& hook = platform::SoldierGun::GetShotHook(*w.engine);
    ASSERT_TRUE(hook);
    platform::GameObject* b = hook(*w.Template("Game/Bullet/Enemy"), {0, 1, 5}, platform::Quaternion::identity());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(w.pool().IsSpawned(b));
    ASSERT_TRUE(w.engine->scenes().LoadSceneFromData("Empty", {{"objects", json::array()}}));
    w.Step();
    EXPECT_FALSE(platform::SoldierGun::GetShotHook(*w.engine));
}

TEST(GameManagerTest, PickUpsAreDroppedWhileEnemiesRemainAndNotAfterAWin) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1)); // 2 enemies
    w.StepSeconds(2.05);
    GameManager& m = w.manager();
    const auto gun = w.Template("Game/PickUpWeapons/TestGun");
    m.CreatePickUpWeaponItem({3, 0, 4}, "TestGun");
    ASSERT_EQ(w.pool().SpawnedCount(*gun), 1);
    platform::GameObject* item = w.engine->Find("TestGun");
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->transform().position().y, 0.7, 1e-5);
    EXPECT_NEAR(item->transform().position().x, 3, 1e-5);
    // An unknown weapon is reported, and nothing else happens.
    m.CreatePickUpWeaponItem({3, 0, 4}, "NoSuchGun");
    EXPECT_TRUE(w.log.HasError("Game/PickUpWeapons/NoSuchGun"));
    // Touching it (no weapon inventory yet) returns it to the pool.
    Bus().TriggerEvent<platform::GameObject*, std::string, int>(EventStringEnum::OnPickUpWeaponItem, item, "TestGun",
                                                                0);
    EXPECT_EQ(w.pool().SpawnedCount(*gun), 0);
    // After the win: no drop.
    KillOne(w);
    KillOne(w);
    w.Step();
    ASSERT_EQ(m._gameResult, GameResult::Win);
    m.CreatePickUpWeaponItem({3, 0, 4}, "TestGun");
    EXPECT_EQ(w.pool().SpawnedCount(*gun), 0);
}

TEST(GameManagerTest, NoPickUpWhenNoEnemyRemains) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(1));
    w.StepSeconds(2.05);
    GameManager& m = w.manager();
    m._enemyDeathCount = m._enemiesCount; // all dead, the win not yet found
    m.CreatePickUpWeaponItem({0, 0, 0}, "TestGun");
    EXPECT_EQ(w.pool().SpawnedCount(*w.Template("Game/PickUpWeapons/TestGun")), 0);
}

// --- bad scenes and templates

TEST(GameManagerTest, AMissionWithoutSpawnPointsSaysSoAndRunsOn) {
    MissionWorld w;
    w.WriteSoldier("SoldierA");
    ASSERT_TRUE(w.Load(3, {}));
    w.StepSeconds(5);
    EXPECT_TRUE(w.log.HasError("scene \"TestMission\": no spawn point"));
    EXPECT_EQ(w.manager()._alreadySpawnEnemyCount, 0);
    EXPECT_EQ(w.manager().GetCurrentGameState(), GameState::Gaming);
}

TEST(GameManagerTest, AMissionWithoutSoldierTemplatesSaysSoAndRunsOn) {
    MissionWorld w;
    ASSERT_TRUE(w.Load(3));
    w.StepSeconds(5);
    EXPECT_TRUE(w.log.HasError("scene \"TestMission\": no usable soldier template"));
    EXPECT_EQ(w.manager()._alreadySpawnEnemyCount, 0);
    EXPECT_EQ(w.manager().GetCurrentGameState(), GameState::Gaming);
}

TEST(GameManagerTest, ASoldierTemplateMissingWhatItNeedsIsLeftOutByName) {
    MissionWorld w;
    w.WriteSoldier("Good");
    json noSoldier = TestSoldier("NoAIPlayer");
    noSoldier["children"][0]["components"].erase(2); // the AIPlayer
    w.WriteTemplate("Game/Enemy/NoAIPlayer", noSoldier);
    json badGun = TestSoldier("BadGun");
    badGun["components"].push_back({{"type", "SoldierGun"}, {"bullet", "Game/Bullet/Unresolved"}});
    w.WriteTemplate("Game/Enemy/BadGun", badGun);
    w.WriteTemplate("Game/Bullet/Unresolved", {{"name", "Unresolved"}});
    w.data.Write("Game/Enemy/Broken.json", "{ not json");
    ASSERT_TRUE(w.Load(5));
    w.StepSeconds(2.05);
    EXPECT_TRUE(
        w.log.HasError("scene \"TestMission\": soldier template \"Game/Enemy/NoAIPlayer\" left out: has no AIPlayer"));
    EXPECT_TRUE(w.log.HasError("soldier template \"Game/Enemy/BadGun\" left out: its bullet template "
                               "\"Game/Bullet/Unresolved\" has no PlayerBulletScript"));
    EXPECT_TRUE(w.log.HasError("Broken"));
    ASSERT_EQ(w.manager().enemiesObjects.size(), 1u);
    for (AIPlayer* s : w.Soldiers()) EXPECT_EQ(s->transform().root().gameObject().tag(), "Good");
    EXPECT_EQ(w.manager().EnemyLiveCount(), 3);
}

} // namespace
