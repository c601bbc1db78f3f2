#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/GameComponents.h"
#include "core/inventory/WeaponItem.h"
#include "core/inventory/WeaponManager.h"
#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Sprite.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

using namespace game;
using namespace platform;
using namespace testing_support;
using nlohmann::json;

namespace {

// A record whose every value differs from the defaults.
json FullRecord() {
    return {{"weaponIndex", 4},
            {"weaponInShopIndex", 9},
            {"owned", true},
            {"isCanTryWeapon", true},
            {"isCanSignInReward", true},
            {"signInRewardWakes", 3},
            {"price", 2500},
            {"isGun", false},
            {"isGrenade", true},
            {"grenadeBeSoldNum_Money", 6},
            {"bulletNum", 120},
            {"whiteGunSprite", "Icons/Weapons/Rail"},
            {"weaponType", "Sniper"},
            {"type", "Rail"},
            {"_bulletType", "RailAmmo"}};
}

class WeaponItemTest : public ::testing::Test {
protected:
    std::shared_ptr<const WeaponItem> LoadRecord(const std::string& name, const std::string& text) {
        data.Write("Data/" + name + ".json", text);
        return resources.Load<WeaponItem>("Data/" + name);
    }

    TempFolder data;
    Resources resources{data.root()};
};

TEST_F(WeaponItemTest, LoadsEveryMember) {
    std::filesystem::create_directories(data.root() / "Icons/Weapons");
    std::filesystem::copy_file(testing_support::DataFolder() / "Icons/Weapons/AWM.png",
                               data.root() / "Icons/Weapons/Rail.png");
    const auto w = LoadRecord("Rail", FullRecord().dump());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->weaponIndex, 4);
    EXPECT_EQ(w->weaponInShopIndex, 9);
    EXPECT_TRUE(w->owned);
    EXPECT_TRUE(w->isCanTryWeapon);
    EXPECT_TRUE(w->isCanSignInReward);
    EXPECT_EQ(w->signInRewardWakes, 3);
    EXPECT_EQ(w->price, 2500);
    EXPECT_FALSE(w->isGun);
    EXPECT_TRUE(w->isGrenade);
    EXPECT_EQ(w->grenadeBeSoldNum_Money, 6);
    EXPECT_EQ(w->bulletNum, 120);
    EXPECT_EQ(w->whiteGunSprite, "Icons/Weapons/Rail");
    EXPECT_EQ(w->weaponType, WeaponType::Sniper);
    EXPECT_EQ(w->TypeName(), "Rail");
    EXPECT_EQ(w->BulletTypeName(), "RailAmmo");
    EXPECT_EQ(w->name(), "Rail");
    EXPECT_EQ(w->path(), "Data/Rail");
    EXPECT_NE(w->file().find("Data/Rail.json"), std::string::npos);
    EXPECT_TRUE(w->WhiteGunSprite(resources));
}

TEST_F(WeaponItemTest, NoneIsAllowedForTheIconAndTheAmmunition) {
    json r = FullRecord();
    r["whiteGunSprite"] = nullptr;
    r["_bulletType"] = "";
    const auto w = LoadRecord("Bare", r.dump());
    EXPECT_EQ(w->whiteGunSprite, "");
    EXPECT_FALSE(w->WhiteGunSprite(resources));
    EXPECT_EQ(w->BulletTypeName(), "");

    r["_bulletType"] = nullptr;
    r["whiteGunSprite"] = "Icons/Weapons/Nowhere";
    const auto missingIcon = LoadRecord("MissingIcon", r.dump());
    EXPECT_EQ(missingIcon->BulletTypeName(), "");
    EXPECT_FALSE(missingIcon->WhiteGunSprite(resources));
}

TEST_F(WeaponItemTest, EveryCategoryLoadsByName) {
    const std::map<std::string, WeaponType> categories = {
        {"Knife", WeaponType::Knife},           {"Pistola", WeaponType::Pistola}, {"Rifle", WeaponType::Rifle},
        {"MachineGun", WeaponType::MachineGun}, {"Sniper", WeaponType::Sniper},   {"Grenade", WeaponType::Grenade}};
    for (const auto& [name, value] : categories) {
        json r = FullRecord();
        r["weaponType"] = name;
        EXPECT_EQ(LoadRecord("Cat" + name, r.dump())->weaponType, value) << name;
        EXPECT_EQ(WeaponTypeName(value), name);
    }
}

TEST_F(WeaponItemTest, ABadRecordNamesItsFileAndMember) {
    struct Case {
        const char* label;
        std::function<void(json&)> spoil;
        std::string member;  // the member the message names ("" for the whole record)
        std::string problem; // a part of the message
    };
    const std::vector<Case> cases = {
        {"missing int", [](json& r) { r.erase("price"); }, "price", "missing"},
        {"missing bool", [](json& r) { r.erase("owned"); }, "owned", "missing"},
        {"missing name", [](json& r) { r.erase("_bulletType"); }, "_bulletType", "missing"},
        {"missing category", [](json& r) { r.erase("weaponType"); }, "weaponType", "missing"},
        {"text for int", [](json& r) { r["price"] = "100"; }, "price", "whole number"},
        {"fraction for int", [](json& r) { r["bulletNum"] = 1.5; }, "bulletNum", "whole number"},
        {"bool for int", [](json& r) { r["weaponIndex"] = true; }, "weaponIndex", "whole number"},
        {"too large", [](json& r) { r["price"] = 3000000000LL; }, "price", "32 bits"},
        {"too small", [](json& r) { r["weaponIndex"] = -3000000000LL; }, "weaponIndex", "32 bits"},
        {"int for bool", [](json& r) { r["isGun"] = 1; }, "isGun", "true or false"},
        {"text for bool", [](json& r) { r["isGrenade"] = "true"; }, "isGrenade", "true or false"},
        {"int for category", [](json& r) { r["weaponType"] = 2; }, "weaponType", "category name"},
        {"unknown category", [](json& r) { r["weaponType"] = "Laser"; }, "weaponType", "\"Laser\""},
        {"no weapon item", [](json& r) { r["type"] = nullptr; }, "type", "expected a name"},
        {"empty weapon item", [](json& r) { r["type"] = ""; }, "type", "empty"},
        {"number for item", [](json& r) { r["_bulletType"] = 5; }, "_bulletType", "expected a name"},
        {"array for icon", [](json& r) { r["whiteGunSprite"] = json::array(); }, "whiteGunSprite", "an array"},
        {"unknown member", [](json& r) { r["prise"] = 100; }, "prise", "unknown"},
        {"not an object", [](json& r) { r = json::array(); }, "", "one JSON object"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        json r = FullRecord();
        c.spoil(r);
        const std::string name = "Bad" + std::to_string(n++);
        try {
            LoadRecord(name, r.dump());
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Data/" + name + ".json"), std::string::npos) << what;
            if (!c.member.empty()) {
                EXPECT_NE(what.find("\"" + c.member + "\""), std::string::npos) << what;
            }
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

TEST_F(WeaponItemTest, TextTheParserRefusesNamesTheFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"Torn", "{ \"weaponIndex\": ", "not valid JSON"},
        {"Huge", R"({"weaponIndex": 1, "price": 1e400})", "number overflow"},
        {"BadText", "{\"type\": \"\xc3\x28\"}", "UTF-8"},
        {"Deep", R"({"weaponIndex": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        try {
            LoadRecord(c.name, c.text);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Data/" + std::string(c.name) + ".json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

// --- the shipped records

TEST(ShippedWeaponRecordsTest, LoadWithoutErrorAndNameOnlyTheRostersKitItems) {
    TempFolder home;
    PreferenceStore store{home.root() / "prefs.db"};
    PlayerPrefs::Install(&store);
    // Uninstalled however the test leaves, so no later test reaches a store that is gone.
    struct Uninstall {
        ~Uninstall() { PlayerPrefs::Install(nullptr); }
    } uninstall;
    LogCatcher log;
    {
        Engine engine;
        host::RegisterGameComponents(engine.registry());
        auto tmpl = Template::FromJson({{"name", "WeaponManager"}, {"components", {{{"type", "WeaponManager"}}}}},
                                       "Test/WeaponManager");
        WeaponManager* m = engine.InstantiateOrThrow(*tmpl)->GetComponent<WeaponManager>();
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();

        // The roster: every weapon of the description table, and the ammunition of each.
        const json table = json::parse(*engine.resources().LoadText("WeaponDescription/WeaponDescription"));
        std::set<std::string, std::less<>> roster, kitItems;
        for (const json& entry : table.at("weapons")) {
            roster.insert(entry.at("weaponName").get<std::string>());
            kitItems.insert(entry.at("weaponName").get<std::string>());
            kitItems.insert(entry.at("weaponName").get<std::string>() + "Ammo");
        }
        const auto problems = m->CheckKitItems([&](std::string_view n) { return kitItems.contains(n); });
        EXPECT_TRUE(problems.empty()) << problems.front();

        ASSERT_EQ(m->weapons.size(), roster.size());
        std::set<int> indexes, shopIndexes;
        int grenades = 0;
        for (const auto& w : m->weapons) {
            SCOPED_TRACE(w->name());
            // One name everywhere: file, kit item, description and icon.
            EXPECT_EQ(w->TypeName(), w->name());
            EXPECT_TRUE(roster.contains(w->name()));
            EXPECT_EQ(w->whiteGunSprite, "Icons/Weapons/" + w->name());
            EXPECT_TRUE(w->WhiteGunSprite(engine.resources()));
            indexes.insert(w->weaponIndex);
            shopIndexes.insert(w->weaponInShopIndex);
            if (w->isGrenade) {
                ++grenades;
                EXPECT_EQ(w->name(), "Grenade");
                EXPECT_EQ(w->weaponType, WeaponType::Grenade);
                EXPECT_TRUE(w->isGun); // the shop shows its price and buy button
                EXPECT_GT(w->grenadeBeSoldNum_Money, 0);
            }
        }
        EXPECT_EQ(grenades, 1);
        EXPECT_EQ(m->GrenadeName(), "Grenade");
        EXPECT_EQ(indexes.size(), m->weapons.size());
        EXPECT_EQ(shopIndexes.size(), m->weapons.size());
        // The always-owned starters are weapons, not the grenade count.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(m->weapons[i]->isGrenade);
    }
}

} // namespace
