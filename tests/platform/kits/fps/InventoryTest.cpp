#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FpsFixture.h"

using namespace platform;

namespace {

class InventoryTest : public fpstest::FpsFixture {};

TEST_F(InventoryTest, UnitsOwnWeaponsAndBringAmmunition) {
    const ItemDefinition& ak = Item("AK47");
    const ItemDefinition& scar = Item("SCAR");
    const ItemDefinition& ammo = *ak.ammo;

    Give("AK47", 0); // known, not owned
    EXPECT_TRUE(inventory->Knows(ak));
    EXPECT_FALSE(inventory->Owns(ak));
    EXPECT_EQ(inventory->LoadedCount(ak), 0);
    EXPECT_EQ(inventory->ReserveCount(ammo), 0);

    Give("AK47", 1); // the first unit: a full magazine and the starting reserve
    EXPECT_TRUE(inventory->Owns(ak));
    EXPECT_EQ(inventory->LoadedCount(ak), ak.magazineSize);
    EXPECT_EQ(inventory->ClipCount(ak), ak.startingReserve);

    Give("AK47", 2); // every further unit: a magazine into the reserve
    EXPECT_EQ(inventory->Count(ak), 3);
    EXPECT_EQ(inventory->ClipCount(ak), ak.startingReserve + 2 * ak.magazineSize);

    Give("SCAR", 1); // the same calibre: one bank
    EXPECT_EQ(inventory->ClipCount(scar), inventory->ClipCount(ak));
    EXPECT_EQ(inventory->ClipCount(scar),
              std::min(ak.reserveMax, ak.startingReserve + 2 * ak.magazineSize + scar.startingReserve));

    EXPECT_EQ(inventory->weapons(), (std::vector<const ItemDefinition*>{&ak, &scar}));
    EXPECT_EQ(inventory->FindWeapon("SCAR"), &scar);
    EXPECT_EQ(inventory->FindWeapon("Glock"), nullptr);

    EXPECT_FALSE(inventory->AddItem(nullptr, 1));
    EXPECT_FALSE(inventory->AddItem(&ak, -1));
    // The hub's attempt reaches the inventory.
    EXPECT_TRUE(hub->AddItem(&Item("Glock"), 1));
    EXPECT_TRUE(inventory->Owns(Item("Glock")));
}

TEST_F(InventoryTest, AmmunitionUnitsFillTheBankUpToTheLargestReserve) {
    const ItemDefinition& ammo = *Item("Glock").ammo;
    struct Case {
        int units;
        bool added;
        int reserve;
    };
    Give("Glock", 0);
    const int most = Item("Glock").reserveMax;
    const std::vector<Case> cases = {
        {10, true, 10}, {0, false, 10}, {-5, false, 10}, {most, true, most}, {1, false, most},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inventory->AddUnits(&ammo, c.units), c.added) << c.units;
        EXPECT_EQ(inventory->ReserveCount(ammo), c.reserve) << c.units;
    }
    EXPECT_FALSE(inventory->AddUnits(&Item("Glock"), 5)); // a weapon is no ammunition
    EXPECT_FALSE(inventory->AddUnits(nullptr, 5));
    // Ammunition of a weapon nobody knows is not limited.
    const ItemDefinition& shells = *Item("Shotgun").ammo;
    EXPECT_TRUE(inventory->AddUnits(&shells, 5000));
    EXPECT_EQ(inventory->ReserveCount(shells), 5000);
}

TEST_F(InventoryTest, AnEmptiedMagazineCallsTheHookElseAutoReloadsAfterTheDelay) {
    Ready("Glock");
    const ItemDefinition& glock = Item("Glock");
    std::vector<std::string> emptied;
    inventory->onLoadedEmpty = [&](const ItemDefinition& w) { emptied.push_back(w.displayName); };
    EXPECT_EQ(inventory->RemoveLoaded(glock, 5), 5);
    EXPECT_TRUE(emptied.empty());
    EXPECT_EQ(inventory->RemoveLoaded(glock, 100), glock.magazineSize - 5);
    EXPECT_EQ(emptied, std::vector<std::string>{"Glock"});
    EXPECT_EQ(inventory->RemoveLoaded(glock, 1), 0); // a dry pull asks again
    EXPECT_EQ(emptied.size(), 2u);
    EXPECT_FALSE(hub->reload.isActive());

    // Without the hook the kit reloads by itself 0.3 s later.
    inventory->onLoadedEmpty = nullptr;
    inventory->RemoveLoaded(glock, 1);
    StepSeconds(0.25);
    EXPECT_FALSE(hub->reload.isActive());
    StepSeconds(0.1);
    EXPECT_TRUE(hub->reload.isActive());
}

// A variant with its own reload timing, as a game may make.
class DelayedReload : public Inventory {
public:
    int RemoveLoaded(const ItemDefinition& weapon, int units) override {
        if (LoadedCount(weapon) <= 0) ScheduleAutoReload(1.0f);
        return Inventory::RemoveLoaded(weapon, units);
    }
};

TEST(InventoryVariantTest, ReplacesRemoveLoaded) {
    Engine engine;
    GameObject* player = engine.CreateGameObject("Player");
    auto* hub = player->AddComponent<PlayerEventHub>();
    auto* inventory = player->AddComponent<DelayedReload>();
    int reloads = 0;
    hub->autoReload.SetHandler([&] { return ++reloads > 0; });
    inventory->onLoadedEmpty = [](const ItemDefinition&) {};
    const ItemDefinition& glock = engine.Get<ItemDefinitions>().Get("Glock");
    ASSERT_TRUE(hub->AddItem(&glock, 1));
    inventory->SetLoaded(glock, 0);
    Inventory& base = *inventory;
    base.RemoveLoaded(glock, 1);
    testing_support::StepSeconds(engine, 0.9);
    EXPECT_EQ(reloads, 0);
    testing_support::StepSeconds(engine, 0.2);
    EXPECT_EQ(reloads, 1);
}

} // namespace
