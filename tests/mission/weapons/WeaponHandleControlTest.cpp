#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "mission/MissionHudFixture.h"
#include "mission/weapons/GrenadeNumDeal.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/resources/Sprite.h"

using namespace game;
using mission_test::MissionHudFixture;
using Names = std::vector<std::string>;

namespace {

// Every record after the hand-over's first gifts, in inventory order, as the kit receives them
// when all are owned and `grenade` says how the grenade weapon comes.
Names Roster(const std::string& grenade) {
    return {"Glock:1", "Deagle:1", "AK47:1", "M4A1:1", "SCAR:1", "Shotgun:1", "M249:1",
            "MG42:1",  "AWM:1",    "Barrett:1", "Knife:1", grenade};
}

Names Concat(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class WeaponHandleControlTest : public MissionHudFixture {
protected:
    // Runs the hand-over again from a clean state with the given stored values.
    void HandOver(const std::string& trial, const std::string& lastUsed, int grenades) {
        ArchiveData& archive = ArchiveData::GetInstance();
        archive.SetPlayerTryWeaponName(trial);
        archive.SetPlayerLastUsedWeaponName(lastUsed);
        archive.SetGrenadeNum(grenades);
        control->_isAddOwned = false;
        added.clear();
        addedUnits.clear();
        control->InitWeapon();
    }
};

TEST_F(WeaponHandleControlTest, TheFirstFrameHandsEveryOwnedWeaponToTheKit) {
    ArchiveData::GetInstance().SetGrenadeNum(3);
    BuildMission();
    Step();
    EXPECT_EQ(added, Roster("Grenade:1"));
    EXPECT_EQ(addedUnits, (Names{"Grenade:2"}));
}

TEST_F(WeaponHandleControlTest, HandOverOrderFromTheStoredWeapons) {
    BuildMission();
    Step();
    struct Case {
        std::string trial, lastUsed;
        int grenades;
        Names first;          // what comes before the roster
        std::string grenade;  // how the grenade weapon is added
        Names units;          // spare grenades given
        std::string storedAfter; // the stored trial name after the hand-over
    };
    const std::vector<Case> cases = {
        {"AK47", "", 0, {"AK47:1"}, "Grenade:0", {}, ""}, // a trial lasts one mission
        {"null", "", 0, {}, "Grenade:0", {}, "null"},     // "null" is no trial
        {"", "", 0, {}, "Grenade:0", {}, ""},
        {"NoSuchGun", "", 0, {}, "Grenade:0", {}, ""}, // an unknown name gives nothing and is consumed
        {"", "Grenade", 0, {}, "Grenade:0", {}, ""},   // the grenade last used, but none left
        {"", "Grenade", 2, {"Grenade:1"}, "Grenade:1", {"Grenade:1"}, ""},
        {"AWM", "SCAR", 3, {"AWM:1", "SCAR:1"}, "Grenade:1", {"Grenade:2"}, ""},
        {"", "", 1, {}, "Grenade:1", {}, ""}, // the one grenade is the weapon itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trial + " / " + c.lastUsed + " / " + std::to_string(c.grenades));
        HandOver(c.trial, c.lastUsed, c.grenades);
        EXPECT_EQ(added, Concat(c.first, Roster(c.grenade)));
        EXPECT_EQ(addedUnits, c.units);
        EXPECT_EQ(inventory->TryWeaponName(), c.trial);
        EXPECT_EQ(ArchiveData::GetInstance().GetPlayerTryWeaponName(), c.storedAfter);
    }
}

TEST_F(WeaponHandleControlTest, UnownedWeaponsComeWithNoUnit) {
    BuildMission();
    Step();
    Record("AWM")->owned = false;
    Record("Knife")->owned = false;
    HandOver("null", "", 0);
    Names expected = Roster("Grenade:0");
    expected[8] = "AWM:0";
    expected[10] = "Knife:0";
    EXPECT_EQ(added, expected);
}

TEST_F(WeaponHandleControlTest, TheGrenadeSetAsideOnlyOnce) {
    BuildMission();
    ArchiveData::GetInstance().SetGrenadeNum(3);
    Step();
    addedUnits.clear();
    control->DealGrenadeState(); // a second call in the same mission gives every stored grenade
    EXPECT_EQ(addedUnits, (Names{"Grenade:3"}));
}

TEST_F(WeaponHandleControlTest, ThrowingAGrenadeTakesOneAndHoldsTheNextAttack) {
    BuildMission();
    Step();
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
    }
}

TEST_F(WeaponHandleControlTest, AThrownGrenadeObjectCountsItselfOff) {
    BuildMission();
    Step();
    ArchiveData::GetInstance().SetGrenadeNum(2);
    Make({{"name", "Grenade"}, {"components", {{{"type", "GrenadeNumDeal"}}}}});
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 1);
}

TEST_F(WeaponHandleControlTest, TheDeadPlayerHasNoWeapon) {
    BuildMission();
    Step();
    wielded = "AK47";
    clip = 90;
    hub->currentWeaponAmmo.Set(30);
    EXPECT_EQ(control->GetCurrentWeaponName(), "AK47");
    EXPECT_EQ(control->GetCurrentWeaponItemAmmoClipCount(), 90);
    EXPECT_EQ(control->GetWeaponItemAmmoCount(), 30);
    EXPECT_TRUE(control->SetWeaponByName("AWM"));
    hub->dead.ForceStart();
    EXPECT_EQ(control->GetCurrentWeaponName(), "");
    EXPECT_EQ(control->GetCurrentWeaponItemAmmoClipCount(), 0);
    EXPECT_FALSE(control->SetWeaponByName("AK47"));
    EXPECT_EQ(wielded, "AWM");
}

TEST_F(WeaponHandleControlTest, TheIconFollowsTheWieldedWeapon) {
    BuildMission();
    Step();
    EXPECT_EQ(control->GetWeaponItemSprite(), nullptr);
    wielded = "AK47";
    auto ak = control->GetWeaponItemSprite();
    ASSERT_NE(ak, nullptr);
    EXPECT_EQ(control->_currentWeaponName, "AK47");
    wielded = "NoSuchGun"; // no record: the last icon stays
    EXPECT_EQ(control->GetWeaponItemSprite(), ak);
    wielded = "AWM";
    EXPECT_NE(control->GetWeaponItemSprite(), ak);
}

TEST_F(WeaponHandleControlTest, TheZoomToggleAndItsEvents) {
    BuildMission();
    Step();
    std::vector<bool> zooms;
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnAWMZoomSelected, Listener(this, "zoom", [&](bool on) { zooms.push_back(on); }));
    control->OnAWMZoom();
    EXPECT_TRUE(hub->zoom.isActive());
    control->OnAWMZoom();
    EXPECT_FALSE(hub->zoom.isActive());
    EXPECT_EQ(zooms, (std::vector<bool>{true, false}));
}

TEST_F(WeaponHandleControlTest, TheGrenadeButtonWieldsTheGrenade) {
    BuildMission();
    Step();
    control->UseGrenadeWeaponItem();
    EXPECT_EQ(wielded, "Grenade");
}

} // namespace
