#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FpsFixture.h"
#include "platform/kits/fps/GrenadeThrower.h"
#include "platform/kits/fps/MeleeAttack.h"
#include "platform/kits/fps/Shooter.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

class WeaponHandlerTest : public fpstest::FpsFixture {};

// Counts the enables and disables of the weapon object it sits on.
class EnableProbe : public Component {
public:
    std::shared_ptr<std::vector<std::string>> log; // outlives the test body: the engine goes last
    void OnEnable() override { log->push_back("+" + gameObject().name()); }
    void OnDisable() override { log->push_back("-" + gameObject().name()); }
};

TEST_F(WeaponHandlerTest, WieldByNameRefusesUnknownUnownedAndEmpty) {
    Give("Glock");
    Give("AK47", 0);
    Give("Grenade", 1);
    inventory->SetLoaded(Item("Grenade"), 0); // nothing left to throw
    struct Case {
        const char* name;
        bool wielded;
    };
    const std::vector<Case> cases = {
        {"Glock", true},    {"AK47", false},  {"Barrett", false}, {"", false},
        {"Grenade", false}, {"glock", false}, {"Ammo9mm", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hub->WieldByName(c.name), c.wielded) << c.name;
        EXPECT_EQ(handler->currentWeapon(), &Item("Glock")) << c.name;
    }
    inventory->AddUnits(Item("Grenade").ammo, 1); // one in reserve: it can be loaded
    EXPECT_TRUE(hub->WieldByName("Grenade"));
    hub->dead.ForceStart();
    EXPECT_FALSE(hub->WieldByName("Glock")); // not while dead
}

TEST_F(WeaponHandlerTest, FirstOwnedIsWieldedAndEachWeaponIsAChildOfTheCamera) {
    auto shared = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& log = *shared;
    handler->onWeaponBuilt.Add(
        [shared](GameObject& weapon, const ItemDefinition&) { weapon.AddComponent<EnableProbe>()->log = shared; });
    Give("AK47", 0); // known only: nothing wielded
    EXPECT_EQ(handler->currentWeapon(), nullptr);
    EXPECT_EQ(hub->currentWeaponName.Get(), "");
    Give("Knife");
    Give("AK47");
    EXPECT_EQ(handler->currentWeapon(), &Item("Knife"));
    EXPECT_EQ(log, std::vector<std::string>{"+Knife"});
    GameObject* knife = handler->currentWeaponObject();
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->transform().parent(), &camera->transform());
    EXPECT_NE(knife->GetComponent<MeleeAttack>(), nullptr);
    EXPECT_FALSE(knife->GetComponentsInChildren<MeshRenderer>().empty());

    EXPECT_TRUE(hub->WieldByName("AK47"));
    GameObject* ak = handler->currentWeaponObject();
    EXPECT_EQ(log, (std::vector<std::string>{"+Knife", "-Knife", "+AK47"}));
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_TRUE(ak->activeSelf());
    EXPECT_NE(ak->GetComponent<Shooter>(), nullptr);
    EXPECT_EQ(hub->currentWeaponName.Get(), "AK47");
    EXPECT_EQ(hub->currentWeaponAmmoCount.Get(), Item("AK47").magazineSize);
    EXPECT_EQ(hub->currentWeaponClipCount.Get(), Item("AK47").startingReserve);
    EXPECT_TRUE(hub->WieldByName("AK47")); // already wielded
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(handler->previousWeapon(), &Item("Knife"));
}

TEST_F(WeaponHandlerTest, SwitchingTakesTheDrawTimeBeforeTheWeaponIsReady) {
    Ready("Glock");
    Give("AK47");
    ASSERT_TRUE(hub->WieldByName("AK47"));
    const float draw = Item("AK47").drawTime;
    EXPECT_TRUE(handler->isSwitching());
    EXPECT_FALSE(hub->attack.TryStart());
    StepSeconds(draw - 0.05);
    EXPECT_FALSE(hub->attack.TryStart());
    StepSeconds(0.1);
    EXPECT_TRUE(handler->isReady());
    EXPECT_TRUE(hub->attack.TryStart());
    // Wielding another weapon stops the attack at once.
    ASSERT_TRUE(hub->WieldByName("Glock"));
    EXPECT_FALSE(hub->attack.isActive());
}

TEST_F(WeaponHandlerTest, DeathStopsEverythingAndPutsTheWeaponAway) {
    Ready("AWM");
    ASSERT_TRUE(hub->zoom.TryStart());
    ASSERT_TRUE(hub->attack.TryStart());
    damage->Damage(1000);
    EXPECT_TRUE(hub->dead.isActive());
    EXPECT_FALSE(hub->attack.isActive());
    EXPECT_FALSE(hub->zoom.isActive());
    EXPECT_FALSE(handler->currentWeaponObject()->activeSelf());
    EXPECT_FALSE(hub->attack.TryStart());
    EXPECT_FALSE(hub->reload.TryStart());
    EXPECT_FALSE(hub->zoom.TryStart());
    hub->dead.ForceStop();
    EXPECT_TRUE(handler->currentWeaponObject()->activeSelf());
}

TEST_F(WeaponHandlerTest, ReloadTakesItsTimeAndFillsFromTheReserve) {
    Ready("AK47");
    const ItemDefinition& ak = Item("AK47");
    EXPECT_FALSE(hub->AutoReload()); // a full magazine has no room
    inventory->RemoveLoaded(ak, 12);
    inventory->onLoadedEmpty = nullptr;
    ASSERT_TRUE(hub->AutoReload());
    EXPECT_TRUE(hub->reload.isActive());
    EXPECT_FALSE(hub->attack.TryStart()); // no firing while reloading
    EXPECT_FALSE(hub->AutoReload());      // nor a second reload
    StepSeconds(ak.reloadTime - 0.05);
    EXPECT_EQ(Loaded("AK47"), ak.magazineSize - 12);
    StepSeconds(0.1);
    EXPECT_FALSE(hub->reload.isActive());
    EXPECT_EQ(Loaded("AK47"), ak.magazineSize);
    EXPECT_EQ(inventory->ClipCount(ak), ak.startingReserve - 12);
    EXPECT_EQ(hub->currentWeaponAmmoCount.Get(), ak.magazineSize);
    EXPECT_EQ(hub->currentWeaponClipCount.Get(), ak.startingReserve - 12);

    // A reload cut short by a switch loads nothing.
    Give("Glock");
    inventory->RemoveLoaded(ak, 10);
    ASSERT_TRUE(hub->AutoReload());
    StepSeconds(0.5);
    ASSERT_TRUE(hub->WieldByName("Glock"));
    EXPECT_FALSE(hub->reload.isActive());
    StepSeconds(ak.reloadTime);
    EXPECT_EQ(Loaded("AK47"), ak.magazineSize - 10);

    // With the reserve empty there is nothing to reload.
    ASSERT_TRUE(hub->WieldByName("AK47"));
    StepSeconds(ak.drawTime + 0.05);
    while (inventory->ClipCount(ak) > 0) {
        inventory->SetLoaded(ak, 0);
        inventory->Refill(ak);
    }
    inventory->SetLoaded(ak, 0);
    EXPECT_FALSE(hub->AutoReload());
}

TEST_F(WeaponHandlerTest, AGrenadeWithNothingLeftGivesWayToThePreviousWeapon) {
    Ready("Glock");
    Give("Grenade");
    ASSERT_TRUE(hub->WieldByName("Grenade"));
    StepSeconds(Item("Grenade").drawTime + 0.05);
    ASSERT_TRUE(hub->attack.TryStart());
    hub->attack.ForceStop();
    EXPECT_EQ(Loaded("Grenade"), 0);
    EXPECT_EQ(handler->currentWeapon(), &Item("Grenade"));
    StepSeconds(0.6);
    EXPECT_EQ(handler->currentWeapon(), &Item("Glock"));
}

} // namespace
