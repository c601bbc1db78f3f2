// The mission and the first-person kit together: the player's shots become the game's bullets, an
// emptied magazine reloads through the mission, pick-ups become weapons, grenades reach soldiers,
// and the mission switches the player's input and touch controls.

#include <gtest/gtest.h>

#include <string>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "mission/MissionWorld.h"
#include "mission/PlayerBulletScript.h"
#include "platform/input/TouchControl.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/fps/Explosion.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/kits/fps/WeaponHandler.h"

using namespace game;
using namespace missiontest;
using platform::GameObject;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

class PlayerWeaponsTest : public ::testing::Test {
protected:
    PlayerWeaponsTest() {
        w.WriteSoldier("SoldierA");
        // A kit gun whose own projectile has no shot resolver, and the game's bullet of that gun.
        w.WriteTemplate("Kit/Projectiles/Plain", {{"name", "Plain"}});
        w.data.WriteJson("Kit/Items/TestAmmo.json", {{"displayName", "Test rounds"}, {"kind", "Ammo"}});
        w.data.WriteJson("Kit/Items/TestGun.json", {{"displayName", "TestGun"},
                                                    {"kind", "Weapon"},
                                                    {"roundsPerMinute", 600},
                                                    {"automatic", false},
                                                    {"magazineSize", 2},
                                                    {"reserveMax", 10},
                                                    {"startingReserve", 4},
                                                    {"hipSpread", 0},
                                                    {"recoil", 0},
                                                    {"projectile", "Kit/Projectiles/Plain"},
                                                    {"reloadTime", 1},
                                                    {"drawTime", 0.1},
                                                    {"ammo", "TestAmmo"}});
        w.WriteTemplate("Game/Bullet/TestGun", Bullet("TestGun", {{"damageSpace", 5}}));
        // The weapon inventory's record of it.
        w.data.WriteJson("Data/TestGun.json", {{"weaponIndex", 0},
                                               {"weaponInShopIndex", 0},
                                               {"owned", true},
                                               {"isCanTryWeapon", false},
                                               {"isCanSignInReward", false},
                                               {"signInRewardWakes", 1},
                                               {"price", 100},
                                               {"isGun", true},
                                               {"isGrenade", false},
                                               {"grenadeBeSoldNum_Money", 10},
                                               {"bulletNum", 10},
                                               {"whiteGunSprite", ""},
                                               {"weaponType", "Rifle"},
                                               {"type", "TestGun"},
                                               {"_bulletType", "TestAmmo"}});
    }

    void Load() {
        ASSERT_TRUE(w.Load(1, {}, json::array({{{"name", "Weapons"}, {"components", {{{"type", "WeaponManager"}}}}}})));
        w.Step();
    }
    // Picks the test gun up as a dropped weapon would be, and waits until it is drawn.
    void PickUpTheGun() {
        GameObject* item = w.manager().SpawnFromPool(*w.Template("Game/PickUpWeapons/TestGun"));
        Bus().TriggerEvent<GameObject*, std::string, int>(EventStringEnum::OnPickUpWeaponItem, item, "TestGun", 0);
        EXPECT_FALSE(w.pool().IsSpawned(item));
        w.StepSeconds(0.2);
    }
    platform::WeaponHandler& handler() { return *w.player().GetComponent<platform::WeaponHandler>(); }
    platform::Inventory& inventory() { return *w.player().GetComponent<platform::Inventory>(); }
    void Fire() {
        ASSERT_TRUE(w.hub().attack.TryStart());
        w.Step();
        w.hub().attack.TryStop();
        w.StepSeconds(0.12); // past the gun's 600 rounds a minute
    }

    MissionWorld w;
};

TEST_F(PlayerWeaponsTest, APickUpBecomesTheWieldedWeapon) {
    Load();
    PickUpTheGun();
    const platform::ItemDefinition* gun = w.engine->Get<platform::ItemDefinitions>().Find("TestGun");
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(inventory().Owns(*gun));
    EXPECT_EQ(handler().currentWeapon(), gun);
    EXPECT_EQ(w.hub().currentWeaponName.Get(), "TestGun");
    EXPECT_EQ(w.hub().currentWeaponAmmoCount.Get(), 2);
    EXPECT_EQ(w.hub().currentWeaponClipCount.Get(), 4);
}

TEST_F(PlayerWeaponsTest, APickUpWithAnUnknownIndexOnlyGoesBackToThePool) {
    Load();
    GameObject* item = w.manager().SpawnFromPool(*w.Template("Game/PickUpWeapons/TestGun"));
    Bus().TriggerEvent<GameObject*, std::string, int>(EventStringEnum::OnPickUpWeaponItem, item, "TestGun", 5);
    EXPECT_FALSE(w.pool().IsSpawned(item));
    EXPECT_EQ(handler().currentWeapon(), nullptr);
}

TEST_F(PlayerWeaponsTest, ThePlayersShotsAreTheGamesBulletsOfTheWieldedGun) {
    Load();
    PickUpTheGun();
    AIPlayer* soldier = nullptr;
    {
        GameObject* s = w.engine->Instantiate(*w.Template("Game/Enemy/SoldierA"));
        s->transform().SetPosition({0, 0, 10});
        soldier = s->GetComponentInChildren<AIPlayer>();
        soldier->SetAIPlayerHp(30);
        platform::Physics::SyncTransforms(*w.engine);
    }
    // The camera, 1.6 m up, looks along +Z at the chest's top; a body hit deals 1 x 5.
    w.player().transform().Find("PlayerCamera")->SetLocalPosition({0, 1.3f, 0});
    Fire();
    EXPECT_EQ(w.pool().SpawnedCount(*w.Template("Game/Bullet/TestGun")), 1);
    EXPECT_EQ(w.pool().SpawnedCount(*w.Template("Kit/Projectiles/Plain")), 0);
    EXPECT_FLOAT_EQ(soldier->_enemyHealth, 25);
    EXPECT_EQ(w.hub().currentWeaponAmmoCount.Get(), 1);
}

TEST_F(PlayerWeaponsTest, AnEmptiedMagazineReloadsThroughTheMission) {
    Load();
    PickUpTheGun();
    Fire();
    EXPECT_FALSE(w.manager().IsPlayerReloadWeapon());
    Fire();
    EXPECT_EQ(w.hub().currentWeaponAmmoCount.Get(), 0);
    // The mission's reload: 0.3 s after the magazine emptied.
    EXPECT_FALSE(w.manager().IsPlayerReloadWeapon());
    w.StepSeconds(0.35);
    EXPECT_TRUE(w.manager().IsPlayerReloadWeapon());
    w.StepSeconds(1.1);
    EXPECT_FALSE(w.manager().IsPlayerReloadWeapon());
    EXPECT_EQ(w.hub().currentWeaponAmmoCount.Get(), 2);
    EXPECT_EQ(w.hub().currentWeaponClipCount.Get(), 2);
}

TEST_F(PlayerWeaponsTest, ShellsComeFromThePool) {
    Load();
    ASSERT_TRUE(handler().spawnFromPool);
    w.WriteTemplate("Kit/Effects/TestShell", {{"name", "TestShell"}});
    GameObject* shell = handler().SpawnShell(*w.Template("Kit/Effects/TestShell"), {0, 1, 0}, {}, {0, 1, 0});
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(w.pool().IsSpawned(shell));
}

TEST_F(PlayerWeaponsTest, TheMissionSwitchesTheControlsAndTheInput) {
    platform::PlayerPrefs::SetFloat("Sensivity", 0.35f);
    Load();
    auto& controls = w.engine->Get<platform::TouchControls>();
    platform::MobileInput& input = *w.player().GetComponent<platform::MobileInput>();
    EXPECT_FLOAT_EQ(input.lookSensitivity.x, 0.35f);
    EXPECT_FLOAT_EQ(input.lookSensitivity.y, 0.35f);
    Bus().TriggerEvent<float>(EventStringEnum::OnSensitivityValueChanged, 0.5f);
    EXPECT_FLOAT_EQ(input.lookSensitivity.x, 0.5f);
    ASSERT_NE(controls.Find("LookPad"), nullptr);
    EXPECT_TRUE(controls.Find("LookPad")->trackOutside);
    EXPECT_TRUE(controls.Find("Attack")->trackOutside);
    EXPECT_TRUE(input.gameplayInput());

    w.manager().SetCurrentGameResult(GameResult::Win);
    w.StepSeconds(2.1);
    EXPECT_FALSE(input.gameplayInput());
    EXPECT_FALSE(controls.Find("LookPad")->activated());
    EXPECT_FALSE(controls.Find("Attack")->activated());
}

TEST_F(PlayerWeaponsTest, TheHooksGoWithTheMission) {
    Load();
    EXPECT_TRUE(handler().projectileSpawner);
    EXPECT_TRUE(inventory().onLoadedEmpty);
    // The player stays (kept across the load), the mission goes.
    w.engine->DontDestroyOnLoad(&w.player());
    ASSERT_TRUE(w.engine->scenes().LoadSceneFromData("Empty", {{"objects", json::array()}}));
    w.Step();
    EXPECT_FALSE(handler().projectileSpawner);
    EXPECT_FALSE(inventory().onLoadedEmpty);
}

} // namespace
