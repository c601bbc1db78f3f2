#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/object/DataError.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

TEST(ItemDefinitionsTest, TheShippedRosterLoadsWithItsOwnValues) {
    Engine engine;
    auto& items = engine.Get<ItemDefinitions>();
    const std::vector<const ItemDefinition*> all = items.All();
    std::set<std::string> names;
    for (const ItemDefinition* item : all) {
        EXPECT_TRUE(names.insert(item->displayName).second) << "two items are called " << item->displayName;
        if (item->isGun() || item->isGrenade()) {
            ASSERT_NE(item->ammo, nullptr) << item->name;
            EXPECT_EQ(item->ammo->kind, ItemKind::Ammo);
        }
        if (item->isWeapon()) {
            EXPECT_TRUE(item->icon) << item->name << " has no icon";
            EXPECT_TRUE(item->projectile) << item->name << " has no projectile";
        }
    }
    struct Expect {
        const char* name;
        ItemKind kind;
        bool automatic;
        bool scoped;
        bool melee;
        int pellets;
    };
    const std::vector<Expect> roster = {
        {"Glock", ItemKind::Weapon, false, false, false, 1}, {"Deagle", ItemKind::Weapon, false, false, false, 1},
        {"AK47", ItemKind::Weapon, true, false, false, 1},   {"M4A1", ItemKind::Weapon, true, false, false, 1},
        {"SCAR", ItemKind::Weapon, true, false, false, 1},   {"Shotgun", ItemKind::Weapon, false, false, false, 8},
        {"M249", ItemKind::Weapon, true, false, false, 1},   {"MG42", ItemKind::Weapon, true, false, false, 1},
        {"AWM", ItemKind::Weapon, false, true, false, 1},    {"Barrett", ItemKind::Weapon, false, true, false, 1},
        {"Knife", ItemKind::Weapon, false, false, true, 1},  {"Grenade", ItemKind::Grenade, false, false, false, 1},
    };
    std::set<float> rates;
    for (const Expect& e : roster) {
        const ItemDefinition& item = items.Get(e.name);
        EXPECT_EQ(item.displayName, e.name);
        EXPECT_EQ(item.kind, e.kind) << e.name;
        EXPECT_EQ(item.automatic, e.automatic) << e.name;
        EXPECT_EQ(item.hasScope(), e.scoped) << e.name;
        EXPECT_EQ(item.melee, e.melee) << e.name;
        EXPECT_EQ(item.pelletsPerShot, e.pellets) << e.name;
        if (e.scoped) {
            EXPECT_LT(item.zoomedSpread, item.hipSpread) << e.name;
        }
        rates.insert(item.roundsPerMinute);
    }
    EXPECT_GE(rates.size(), 10u);                              // every weapon fires at its own pace, near enough
    EXPECT_EQ(items.Get("AK47").ammo, items.Get("SCAR").ammo); // a shared calibre
    EXPECT_EQ(&items.Get("Kit/Items/AK47"), &items.Get("AK47"));
    EXPECT_EQ(items.FindByDisplayName("Barrett"), &items.Get("Barrett"));
}

TEST(ItemDefinitionsTest, MissingItemsAreNullOrNamedErrors) {
    Engine engine;
    auto& items = engine.Get<ItemDefinitions>();
    EXPECT_EQ(items.Find("NoSuchGun"), nullptr);
    try {
        items.Get("NoSuchGun");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Kit/Items/NoSuchGun"), std::string::npos) << e.what();
    }
}

TEST(ItemDefinitionsTest, BadItemsNameTheFileAndTheKey) {
    struct Case {
        const char* file;
        const char* text;
        const char* key; // expected in the message
    };
    const std::vector<Case> cases = {
        {"NoName", R"({"kind": "Weapon", "ammo": "Bullets"})", "displayName"},
        {"NoKind", R"({"displayName": "A"})", "kind"},
        {"BadKind", R"({"displayName": "A", "kind": "Sword"})", "kind"},
        {"Typo", R"({"displayName": "A", "kind": "Ammo", "capacityy": 3})", "capacityy"},
        {"WrongType", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "magazineSize": "ten"})",
         "magazineSize"},
        {"NegativeMagazine", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "magazineSize": -1})",
         "magazineSize"},
        {"NoPellets", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "pelletsPerShot": 0})",
         "pelletsPerShot"},
        {"NoRate", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "roundsPerMinute": 0})",
         "roundsPerMinute"},
        {"GunWithoutAmmo", R"({"displayName": "A", "kind": "Weapon"})", "ammo"},
        {"AmmoIsAGun", R"({"displayName": "A", "kind": "Weapon", "ammo": "Gun"})", "ammo"},
        {"UnknownAmmo", R"({"displayName": "A", "kind": "Weapon", "ammo": "Nothing"})", "ammo"},
        {"BadScope", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "zoomFieldOfView": 0})",
         "zoomFieldOfView"},
        {"BadModel", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "model": 3})", "model"},
        {"BadNoise", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "noiseRange": -5})", "noiseRange"},
        {"BadBox", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "model": [{"size": [1, 2]}]})", "size"},
        {"GrenadeWithNothingToThrow", R"({"displayName": "A", "kind": "Grenade", "ammo": "Bullets"})", "projectile"},
        {"MissingTemplate", R"({"displayName": "A", "kind": "Weapon", "ammo": "Bullets", "projectile": "Nope"})",
         "projectile"},
        {"NotJson", R"({"displayName": )", "not valid JSON"},
        {"HugeNumber", R"({"displayName": "A", "kind": "Ammo", "capacity": 1e400})", "number overflow"},
    };
    testing_support::TempFolder data;
    data.Write("Kit/Items/Bullets.json", R"({"displayName": "Bullets", "kind": "Ammo"})");
    data.Write("Kit/Items/Gun.json", R"({"displayName": "Gun", "kind": "Weapon", "ammo": "Bullets"})");
    for (const Case& c : cases) data.Write(std::string("Kit/Items/") + c.file + ".json", c.text);
    Engine engine{Engine::Options{data.root(), 1}};
    auto& items = engine.Get<ItemDefinitions>();
    EXPECT_EQ(items.Get("Gun").ammo, &items.Get("Bullets"));
    for (const Case& c : cases) {
        try {
            items.Find(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string(c.file) + ".json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
        }
    }
}

} // namespace
