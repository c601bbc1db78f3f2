#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "mission/MissionHudFixture.h"
#include "mission/weapons/GrenadeNumDeal.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "mission/weapons/ZoomReload.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/Explosion.h"
#include "platform/resources/Sprite.h"

using namespace game;
using mission_test::MissionHudFixture;
using Names = std::vector<std::string>;

namespace {

// The records in inventory order as the kit receives them when all are owned, less those given
// before them (a weapon comes once), with the grenade weapon added as `grenade`.
Names Roster(const std::string& grenade, const Names& givenBefore = {}) {
    Names out = givenBefore;
    for (const char* w :
         {"Glock", "Deagle", "AK47", "M4A1", "SCAR", "Shotgun", "M249", "MG42", "AWM", "Barrett", "Knife"}) {
        if (std::find(givenBefore.begin(), givenBefore.end(), std::string(w) + ":1") == givenBefore.end()) {
            out.push_back(std::string(w) + ":1");
        }
    }
    if (std::find(givenBefore.begin(), givenBefore.end(), grenade) == givenBefore.end()) out.push_back(grenade);
    return out;
}

class WeaponHandleControlTest : public MissionHudFixture {
protected:
    int GrenadesHeld() {
        const platform::ItemDefinition& grenade = KitItem("Grenade");
        return kitInventory->LoadedCount(grenade) + kitInventory->ClipCount(grenade);
    }
};

TEST_F(WeaponHandleControlTest, HandOverFromTheStoredWeapons) {
    struct Case {
        std::string trial, lastUsed;
        int grenades;
        Names given;             // add-item attempts, in order
        int grenadesHeld;        // what the kit lets the player throw
        std::string storedTrial; // the stored trial name after the hand-over
        std::string wielded;     // the kit wields the first weapon it owns
    };
    const std::vector<Case> cases = {
        {"AK47", "", 0, Roster("Grenade:0", {"AK47:1"}), 0, "", "AK47"}, // a trial lasts one mission
        {"null", "", 0, Roster("Grenade:0"), 0, "null", "Glock"},        // "null" is no trial
        {"", "", 0, Roster("Grenade:0"), 0, "", "Glock"},
        {"NoSuchGun", "", 0, Roster("Grenade:0"), 0, "", "Glock"}, // an unknown name gives nothing, and is consumed
        {"", "Grenade", 0, Roster("Grenade:0"), 0, "", "Glock"},   // the grenade last used, but none left
        {"", "Grenade", 2, Roster("Grenade:1", {"Grenade:1"}), 2, "", "Grenade"},
        {"AWM", "SCAR", 3, Roster("Grenade:1", {"AWM:1", "SCAR:1"}), 3, "", "AWM"},
        {"", "", 1, Roster("Grenade:1"), 1, "", "Glock"}, // the one grenade is the weapon itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trial + " / " + c.lastUsed + " / " + std::to_string(c.grenades));
        ArchiveData& archive = ArchiveData::GetInstance();
        archive.SetPlayerTryWeaponName(c.trial);
        archive.SetPlayerLastUsedWeaponName(c.lastUsed);
        archive.SetGrenadeNum(c.grenades);
        BuildMission();
        Step();
        EXPECT_EQ(added, c.given);
        EXPECT_EQ(GrenadesHeld(), c.grenadesHeld);
        EXPECT_EQ(inventory->TryWeaponName(), c.trial);
        EXPECT_EQ(archive.GetPlayerTryWeaponName(), c.storedTrial);
        EXPECT_EQ(Wielded(), c.wielded);
        TearDownMission();
    }
}

TEST_F(WeaponHandleControlTest, UnownedWeaponsAreKnownWithoutAUnit) {
    ArchiveData::GetInstance().SetGrenadeNum(0);
    BuildMission();
    // Before the inventory's first frame marks every record owned.
    for (const auto& w : inventory->weapons) w->owned = w->TypeName() != "AWM" && w->TypeName() != "Knife";
    control->InitWeapon();
    Names expected = Roster("Grenade:0");
    expected[8] = "AWM:0";
    expected[10] = "Knife:0";
    EXPECT_EQ(added, expected);
    EXPECT_TRUE(kitInventory->Knows(KitItem("AWM")));
    EXPECT_FALSE(kitInventory->Owns(KitItem("AWM")));
}

TEST_F(WeaponHandleControlTest, ThrowingAGrenadeTakesOneAndHoldsTheNextAttack) {
    BuildMission();
    Step();
    WieldNow("Glock");
    struct Case {
        int before, after;
    };
    for (const Case c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
        ArchiveData& archive = ArchiveData::GetInstance();
        archive.SetGrenadeNum(c.before);
        const int version = archive.GetLocalSavedVersion();
        ASSERT_TRUE(hub->attack.TryStart());
        control->ReduceGrenadeNum();
        EXPECT_EQ(archive.GetGrenadeNum(), c.after);
        EXPECT_EQ(archive.GetLocalSavedVersion(), version + 1);
        EXPECT_FALSE(hub->attack.isActive());
        StepSeconds(1.9);
        EXPECT_FALSE(hub->attack.TryStart()) << "attacks are held for 2 s after a throw";
        StepSeconds(0.15);
        EXPECT_TRUE(hub->attack.TryStart());
        hub->attack.ForceStop();
        StepSeconds(0.5);
    }
}

TEST_F(WeaponHandleControlTest, AThrownGrenadeObjectCountsItselfOff) {
    BuildMission();
    Step();
    ArchiveData::GetInstance().SetGrenadeNum(2);
    Make({{"name", "ThrownGrenade"}, {"components", {{{"type", "GrenadeNumDeal"}}}}});
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 1);
}

TEST_F(WeaponHandleControlTest, GrenadeBlastsHitSoldiersAndThePlayerAlike) {
    GameConst::GetInstance().currentMapLevel = 5;
    BuildMission();
    Step();
    ASSERT_TRUE(handler->explosionDamage) << "the player's grenades use the game's damage step";

    platform::Explosion far;
    far.position = player->transform().position() + platform::Vector3{0, 0, 5.9f}; // at the edge: no fall-off
    far.forward = {0, 0, 1};
    far.radius = 6;
    far.damage = 100;
    handler->explosionDamage(*player, far);
    EXPECT_FLOAT_EQ(damage->currentHealth(), 93);
    auto* shake = player->GetComponentInChildren<platform::CameraShake>();
    ASSERT_TRUE(shake);
    EXPECT_GT(shake->strength(), 0.0f);

    auto soldierTemplate = engine.resources().Load<platform::Template>("Game/Enemy/Rifleman");
    ASSERT_TRUE(soldierTemplate);
    platform::GameObject* soldier = engine.InstantiateOrThrow(*soldierTemplate);
    auto* ai = soldier->GetComponentInChildren<AIPlayer>(true);
    ASSERT_TRUE(ai);
    ai->SetAIPlayerHp(150);
    handler->explosionDamage(*soldier, far);
    EXPECT_FLOAT_EQ(soldier->GetComponent<platform::SoldierHealth>()->health, 50);
}

TEST_F(WeaponHandleControlTest, TheDeadPlayerHasNoWeapon) {
    BuildMission();
    Step();
    WieldNow("AK47");
    EXPECT_EQ(control->GetCurrentWeaponName(), "AK47");
    EXPECT_EQ(control->GetWeaponItemAmmoCount(), KitItem("AK47").magazineSize);
    EXPECT_EQ(control->GetCurrentWeaponItemAmmoClipCount(), kitInventory->ClipCount(KitItem("AK47")));
    EXPECT_GT(control->GetCurrentWeaponItemAmmoClipCount(), 0);
    damage->Die();
    EXPECT_EQ(control->GetCurrentWeaponName(), "");
    EXPECT_EQ(control->GetCurrentWeaponItemAmmoClipCount(), 0);
    EXPECT_FALSE(control->SetWeaponByName("AWM"));
}

TEST_F(WeaponHandleControlTest, TheIconFollowsTheWieldedWeapon) {
    BuildMission();
    Step();
    WieldNow("AK47");
    auto ak = control->GetWeaponItemSprite();
    ASSERT_NE(ak, nullptr);
    EXPECT_EQ(control->_currentWeaponName, "AK47");
    EXPECT_EQ(control->GetWeaponItemSprite(), ak);
    WieldNow("AWM");
    auto awm = control->GetWeaponItemSprite();
    EXPECT_NE(awm, nullptr);
    EXPECT_NE(awm, ak);
}

TEST_F(WeaponHandleControlTest, TheZoomToggleAndItsEvents) {
    BuildMission();
    Step();
    std::vector<bool> zooms;
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnAWMZoomSelected, Listener(this, "zoom", [&](bool on) { zooms.push_back(on); }));
    WieldNow("AWM");
    control->OnAWMZoom();
    EXPECT_TRUE(hub->zoom.isActive());
    control->OnAWMZoom();
    EXPECT_FALSE(hub->zoom.isActive());
    WieldNow("Glock");
    control->OnAWMZoom(); // the kit refuses: no scope
    EXPECT_FALSE(hub->zoom.isActive());
    EXPECT_EQ(zooms, (std::vector<bool>{true, false}));
}

TEST_F(WeaponHandleControlTest, TheGrenadeButtonWieldsTheGrenade) {
    ArchiveData::GetInstance().SetGrenadeNum(2);
    BuildMission();
    Step();
    control->UseGrenadeWeaponItem();
    EXPECT_EQ(Wielded(), "Grenade");
}

TEST_F(WeaponHandleControlTest, AWeaponOwnedDuringTheMissionComesOnce) {
    BuildMission();
    Step();
    Record("AWM")->owned = false;
    added.clear();
    ASSERT_TRUE(WeaponManager::onWeaponOwnedInMission);
    WeaponManager::onWeaponOwnedInMission(*Record("AWM"));
    EXPECT_TRUE(added.empty()) << "the player already holds it";
    TearDownMission();
}

TEST_F(WeaponHandleControlTest, EmptyMagazineReloadWaits) {
    struct Case {
        bool sniper, zoom;
        float delay;
    };
    for (const Case c : {Case{false, false, 0.3f}, Case{true, false, 1.3f}, Case{true, true, 2.3f}}) {
        EXPECT_FLOAT_EQ(ZoomReload::EmptyReloadDelay(c.sniper, c.zoom), c.delay);
    }
    // On a player whose inventory is the game's: a dry pull on an empty sniper magazine.
    auto kitPlayer = engine.resources().Load<platform::Template>("Kit/Player/Player");
    nlohmann::json data = *kitPlayer->data();
    for (auto& comp : data["components"]) {
        if (comp["type"] == "Inventory") comp["type"] = "ZoomReload";
    }
    platform::GameObject* gamePlayer =
        engine.InstantiateOrThrow(*platform::Template::FromJson(data, "Test/GamePlayer"));
    auto* reload = gamePlayer->GetComponent<ZoomReload>();
    ASSERT_TRUE(reload);
    Make({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    Step();
    std::vector<double> tries;
    gamePlayer->GetComponent<platform::PlayerEventHub>()->autoReload.SetHandler([&] {
        tries.push_back(engine.time().time);
        return true;
    });
    reload->onLoadedEmpty = [](const platform::ItemDefinition&) {}; // the manager's reload rule is not under test
    const platform::ItemDefinition& awm = KitItem("AWM");
    reload->AddItem(&awm, 1);
    reload->SetLoaded(awm, 0);
    GameManager::Instance->SetIsSniper(true);
    const double start = engine.time().time;
    reload->RemoveLoaded(awm, 1);
    StepSeconds(1.2);
    EXPECT_TRUE(tries.empty());
    StepSeconds(0.2);
    ASSERT_FALSE(tries.empty());
    EXPECT_NEAR(tries.front() - start, 1.3, 0.02);
}

} // namespace
