#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/GameComponents.h"
#include "core/inventory/WeaponItem.h"
#include "core/inventory/WeaponManager.h"
#include "core/save/ArchiveData.h"
#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/resources/Sprite.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace game;
using namespace platform;
using namespace testing_support;
using nlohmann::json;

namespace {

using Names = std::vector<std::string>;

// A complete record as the authoring tool writes it, with the kit items named after the weapon.
json Record(const std::string& name, int weaponIndex) {
    return {{"weaponIndex", weaponIndex},
            {"weaponInShopIndex", weaponIndex},
            {"owned", false},
            {"isCanTryWeapon", false},
            {"isCanSignInReward", false},
            {"signInRewardWakes", 1},
            {"price", 100},
            {"isGun", true},
            {"isGrenade", false},
            {"grenadeBeSoldNum_Money", 10},
            {"bulletNum", 0},
            {"whiteGunSprite", nullptr},
            {"weaponType", "Rifle"},
            {"type", name},
            {"_bulletType", name + "Ammo"}};
}

json GrenadeRecord(const std::string& name, int weaponIndex) {
    json r = Record(name, weaponIndex);
    r["isGrenade"] = true;
    r["weaponType"] = "Grenade";
    r["_bulletType"] = nullptr;
    return r;
}

class WeaponManagerTest : public ::testing::Test {
protected:
    WeaponManagerTest() {
        PlayerPrefs::Install(&store);
        host::RegisterGameComponents(engine.registry());
    }
    ~WeaponManagerTest() override {
        PlayerPrefs::Install(nullptr);
        WeaponManager::onWeaponOwnedInMission = nullptr;
    }

    void Write(const std::string& name, const json& record) const { data.WriteJson("Data/" + name + ".json", record); }
    // Records "W0", "W1", ... in that inventory order.
    void WriteRecords(int count) const {
        for (int i = 0; i < count; ++i) Write("W" + std::to_string(i), Record("W" + std::to_string(i), i));
    }
    WeaponManager* Create(json fields = json::object()) {
        fields["type"] = "WeaponManager";
        auto tmpl = Template::FromJson({{"name", "WeaponManager"}, {"components", {fields}}}, "Test/WeaponManager");
        return engine.InstantiateOrThrow(*tmpl)->GetComponent<WeaponManager>();
    }
    // Created and through its first frame (InitWeapon has run).
    WeaponManager* Started(json fields = json::object()) {
        WeaponManager* m = Create(std::move(fields));
        engine.Step(kFrame);
        return m;
    }
    static Names NamesOf(const std::vector<WeaponManager::WeaponRef>& list) {
        Names out;
        for (const auto& w : list) out.push_back(w->name());
        return out;
    }
    static bool AllOwned(const WeaponManager& m) {
        return std::all_of(m.weapons.begin(), m.weapons.end(), [](const auto& w) { return w->owned; });
    }
    int Uploads() const { return static_cast<int>(std::ranges::count(log.lines(), "Cannot Upload Data")); }
    static std::string Stored() { return PlayerPrefs::GetString("weapon", "<absent>"); }

    TempFolder data;
    PreferenceStore store{data.root() / "home" / "prefs.db"};
    Engine engine{Engine::Options{data.root(), 1}};
    LogCatcher log;
};

// --- creation

TEST_F(WeaponManagerTest, CreationPublishesTheInstanceAndOrdersTheRecordsByIndex) {
    Write("Charlie", Record("Charlie", 2));
    Write("Alpha", Record("Alpha", 5));
    Write("Bravo", Record("Bravo", 2));
    Write("Delta", Record("Delta", -1));
    WeaponManager* m = Create();
    EXPECT_EQ(WeaponManager::Instance.get(), m);
    EXPECT_TRUE(log.errors().empty());
    // Equal indexes keep an order of their own; each record is there once.
    ASSERT_EQ(m->weapons.size(), 4u);
    EXPECT_EQ(m->weapons.front()->name(), "Delta");
    EXPECT_EQ(m->weapons.back()->name(), "Alpha");
    Names middle = {m->weapons[1]->name(), m->weapons[2]->name()};
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (Names{"Bravo", "Charlie"}));
    EXPECT_EQ(m->weapons[1]->weaponIndex, 2);
    EXPECT_EQ(m->weapons[2]->weaponIndex, 2);
}

TEST_F(WeaponManagerTest, SceneFieldsAndProperties) {
    WriteRecords(3);
    WeaponManager* m = Create({{"localFirstWeapon", "W1"}, {"grenadeName", "Frag"}, {"isClearWeaponTest", true}});
    EXPECT_EQ(m->LocalFirstWeapon(), "W1");
    EXPECT_EQ(m->GrenadeName(), "Frag");
    EXPECT_TRUE(m->isClearWeaponTest);
    EXPECT_EQ(m->TryWeaponName(), "");
    m->SetTryWeaponName("W2");
    EXPECT_EQ(m->TryWeaponName(), "W2");

    WeaponManager* defaults = Create();
    EXPECT_EQ(defaults->LocalFirstWeapon(), "");
    EXPECT_EQ(defaults->GrenadeName(), "Grenade");
    EXPECT_FALSE(defaults->isClearWeaponTest);
}

TEST_F(WeaponManagerTest, InstanceIsTheNewestManagerAndForgetsADestroyedOne) {
    WriteRecords(3);
    WeaponManager* first = Create();
    WeaponManager* second = Create();
    EXPECT_EQ(WeaponManager::Instance.get(), second);
    engine.Destroy(&first->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(WeaponManager::Instance.get(), second);
    engine.Destroy(&second->gameObject());
    engine.Step(kFrame);
    EXPECT_FALSE(WeaponManager::Instance);
}

TEST_F(WeaponManagerTest, RecordsAreSharedByEveryHolder) {
    WriteRecords(4);
    WeaponManager* a = Create();
    WeaponManager* b = Create();
    ASSERT_EQ(a->weapons.size(), 4u);
    EXPECT_EQ(a->weapons[3].get(), b->weapons[3].get());
    EXPECT_EQ(a->weapons[3].get(), engine.resources().Load<WeaponItem>("Data/W3").get());
    a->weapons[3]->owned = true;
    EXPECT_TRUE(engine.resources().Load<WeaponItem>("Data/W3")->owned);
}

TEST_F(WeaponManagerTest, ABadRecordIsSkippedWithAnErrorNamingItsFileAndMember) {
    WriteRecords(3);
    json bad = Record("Broken", 7);
    bad.erase("price");
    Write("Broken", bad);
    WeaponManager* m = Create();
    EXPECT_EQ(NamesOf(m->weapons), (Names{"W0", "W1", "W2"}));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Data/Broken.json"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("\"price\""), std::string::npos) << log.errors()[0];
}

// --- the owned-weapons string

TEST_F(WeaponManagerTest, FirstStartStoresTheDefaultStringThenOwnsEverything) {
    WriteRecords(6);
    WeaponManager* m = Started();
    EXPECT_EQ(Stored(), "111000");
    EXPECT_TRUE(AllOwned(*m));
    EXPECT_EQ(m->WeaponString(), "111111");
    m->Save2File(false);
    EXPECT_EQ(Stored(), "111111");
    EXPECT_EQ(Uploads(), 0);
}

TEST_F(WeaponManagerTest, ReadingRuleOfTheString) {
    struct Case {
        std::string_view saved;
        std::size_t position;
        bool owned;
    };
    const Case cases[] = {
        {"110", 0, true},   {"110", 1, true},   {"110", 2, false},   {"110", 3, false}, {"110", 4, false},
        {"1x1", 1, true},   {"0", 0, false},    {"", 0, false},      {"111", 2, true},  {"11 ", 2, true},
        {"1110", 3, false}, {"11101", 4, true}, {"11101", 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeaponManager::IsOwnedIn(c.saved, c.position), c.owned) << '"' << c.saved << "\" at " << c.position;
    }
}

TEST_F(WeaponManagerTest, AStoredStringIsReadWithoutBeingRewritten) {
    WriteRecords(5);
    for (const char* saved : {"110", "1x1", "0000000000", "11111"}) {
        PlayerPrefs::SetString("weapon", saved);
        WeaponManager* m = Create();
        m->InitWeapon();
        EXPECT_EQ(Stored(), saved);
        EXPECT_TRUE(AllOwned(*m)) << saved;
        EXPECT_EQ(m->WeaponString(), "11111") << saved;
    }
}

// One engine runs at a time, so each count gets its own data folder, store and engine.
TEST(WeaponStringLengthTest, OneCharacterPerRecordButNeverFewerThanThree) {
    struct Case {
        int records;
        std::string firstStart; // stored on the first start
        std::string reset;      // stored by ClearWeapon
    };
    const Case cases[] = {{0, "111", ""}, {1, "111", "1"}, {2, "111", "11"}, {3, "111", "111"}, {5, "11100", "11100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        TempFolder d;
        PreferenceStore s{d.root() / "home" / "prefs.db"};
        PlayerPrefs::Install(&s);
        for (int i = 0; i < c.records; ++i) {
            const std::string name = "W" + std::to_string(i);
            d.WriteJson("Data/" + name + ".json", Record(name, i));
        }
        {
            Engine e{Engine::Options{d.root(), 1}};
            host::RegisterGameComponents(e.registry());
            auto tmpl = Template::FromJson({{"name", "M"}, {"components", {{{"type", "WeaponManager"}}}}}, "Test/M");
            WeaponManager* m = e.InstantiateOrThrow(*tmpl)->GetComponent<WeaponManager>();
            ASSERT_EQ(m->weapons.size(), static_cast<std::size_t>(c.records));
            m->InitWeapon();
            EXPECT_EQ(PlayerPrefs::GetString("weapon"), c.firstStart);
            EXPECT_EQ(m->WeaponString(), std::string(std::max(c.records, 3), '1'));
            m->ClearWeapon();
            EXPECT_EQ(PlayerPrefs::GetString("weapon"), c.reset);
        }
        PlayerPrefs::Install(nullptr);
    }
}

TEST_F(WeaponManagerTest, TheFirstThreePositionsAreAlwaysWrittenAsOwned) {
    WriteRecords(5);
    WeaponManager* m = Create();
    for (const auto& w : m->weapons) w->owned = false;
    EXPECT_EQ(m->WeaponString(), "11100");
    m->weapons[4]->owned = true;
    EXPECT_EQ(m->WeaponString(), "11101");
    for (const auto& w : m->weapons) w->owned = true;
    m->InitWeaponSavedString();
    EXPECT_TRUE(m->weapons[0]->owned && m->weapons[1]->owned && m->weapons[2]->owned);
    EXPECT_FALSE(m->weapons[3]->owned || m->weapons[4]->owned);
}

TEST_F(WeaponManagerTest, ClearWeaponTestResetsTheStringAtEveryStart) {
    WriteRecords(5);
    PlayerPrefs::SetString("weapon", "11111");
    WeaponManager* m = Started({{"isClearWeaponTest", true}});
    EXPECT_EQ(Stored(), "11100");
    EXPECT_TRUE(AllOwned(*m));
    m->Save2File(false);
    EXPECT_EQ(Stored(), "11111");
    m->InitWeapon();
    EXPECT_EQ(Stored(), "11100");

    // Off, the stored string is left as it is.
    PlayerPrefs::SetString("weapon", "11111");
    Started();
    EXPECT_EQ(Stored(), "11111");
}

TEST_F(WeaponManagerTest, SignInRewardListIsRebuiltInInventoryOrder) {
    for (const auto& [name, index] : {std::pair{"Zulu", 0}, {"Yankee", 1}, {"Xray", 2}, {"Whiskey", 3}}) {
        json r = Record(name, index);
        r["isCanSignInReward"] = std::string(name) != "Yankee";
        Write(name, r);
    }
    WeaponManager* m = Started();
    EXPECT_EQ(NamesOf(m->signInRewardWeaponList), (Names{"Zulu", "Xray", "Whiskey"}));
    m->InitWeapon();
    EXPECT_EQ(NamesOf(m->signInRewardWeaponList), (Names{"Zulu", "Xray", "Whiskey"}));
}

TEST_F(WeaponManagerTest, DisablingStoresTheStringWithoutUploading) {
    WriteRecords(4);
    PlayerPrefs::SetString("weapon", "1110");
    WeaponManager* m = Started();
    EXPECT_EQ(Stored(), "1110");
    m->gameObject().SetActive(false);
    EXPECT_EQ(Stored(), "1111");
    EXPECT_EQ(Uploads(), 0);
}

TEST_F(WeaponManagerTest, DisablingBeforeTheFirstFrameKeepsTheStoredString) {
    WriteRecords(4);
    PlayerPrefs::SetString("weapon", "1111");
    WeaponManager* m = Create();
    m->gameObject().SetActive(false);
    EXPECT_EQ(Stored(), "1111");
}

TEST_F(WeaponManagerTest, Save2FileUploadsOnlyWhenAsked) {
    WriteRecords(3);
    WeaponManager* m = Started();
    m->Save2File(false);
    EXPECT_EQ(Uploads(), 0);
    m->Save2File(true);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(Stored(), "111");
}

// --- unlock-all

class UnlockAllGunsTest : public WeaponManagerTest {
protected:
    UnlockAllGunsTest() {
        WriteRecords(3);
        Write("Sniper", Record("Sniper", 3));
        Write("Grenade", GrenadeRecord("Grenade", 4));
        Write("Rocket", Record("Rocket", 5));
    }
    static int Grenades() { return ArchiveData::GetInstance().GetGrenadeNum(); }
    static WeaponItem& Named(WeaponManager& m, const std::string& name) {
        for (const auto& w : m.weapons) {
            if (w->name() == name) return *w;
        }
        throw std::runtime_error("no record " + name);
    }
};

TEST_F(UnlockAllGunsTest, FirstRunGrantsGrenadesOnceAndTheSecondOwnsTheGrenadeRecord) {
    WeaponManager* m = Create(); // flags as authored: nothing owned
    ASSERT_EQ(Grenades(), 1);
    EXPECT_FALSE(m->IsAddGreadeNum());

    m->UnlockAllGuns();
    EXPECT_EQ(Grenades(), 1001);
    EXPECT_EQ(PlayerPrefs::GetInt("isAddGre"), 1);
    EXPECT_TRUE(m->IsAddGreadeNum());
    EXPECT_FALSE(Named(*m, "Grenade").owned);
    EXPECT_TRUE(Named(*m, "Sniper").owned && Named(*m, "Rocket").owned && Named(*m, "W0").owned);
    EXPECT_EQ(Stored(), "111101");
    EXPECT_EQ(Uploads(), 1);

    m->UnlockAllGuns();
    EXPECT_EQ(Grenades(), 1001);
    EXPECT_TRUE(Named(*m, "Grenade").owned);
    EXPECT_EQ(Stored(), "111111");
    EXPECT_EQ(Uploads(), 2);
}

TEST_F(UnlockAllGunsTest, AGrantMadeInAnEarlierRunIsNotMadeAgain) {
    PlayerPrefs::SetInt("isAddGre", 1);
    ArchiveData::GetInstance().SetGrenadeNum(7);
    WeaponManager* m = Create();
    m->CheckIsUnlockAllWeapon();
    EXPECT_EQ(Grenades(), 7);
    EXPECT_TRUE(Named(*m, "Grenade").owned);
}

TEST_F(UnlockAllGunsTest, OnlyTheFirstGrenadeRecordTriggersTheGrant) {
    Write("Smoke", GrenadeRecord("Smoke", 6));
    WeaponManager* m = Create();
    m->UnlockAllGuns();
    EXPECT_EQ(Grenades(), 1001);
    EXPECT_FALSE(Named(*m, "Grenade").owned);
    EXPECT_TRUE(Named(*m, "Smoke").owned);
}

TEST_F(UnlockAllGunsTest, TheGrantStopsAtTheLargestCount) {
    ArchiveData::GetInstance().SetGrenadeNum(std::numeric_limits<int>::max() - 10);
    Create()->UnlockAllGuns();
    EXPECT_EQ(Grenades(), std::numeric_limits<int>::max());
}

TEST_F(UnlockAllGunsTest, InTheMenusNoPlayerIsUpdatedButTheStringIsStoredAndUploaded) {
    Names handed;
    WeaponManager::onWeaponOwnedInMission = [&](WeaponItem& w) { handed.push_back(w.name()); };
    WeaponManager* m = Create();
    m->UnlockAllGuns();
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(Stored(), "111101");
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(UnlockAllGunsTest, InAMissionEveryRecordMarkedOwnedIsHandedToThePlayer) {
    engine.CreateGameObject("Player");
    Names handed;
    WeaponManager::onWeaponOwnedInMission = [&](WeaponItem& w) {
        EXPECT_TRUE(w.owned) << w.name();
        handed.push_back(w.name());
    };
    WeaponManager* m = Create();
    m->UnlockAllGuns();
    EXPECT_EQ(handed, (Names{"W0", "W1", "W2", "Sniper", "Rocket"}));
    handed.clear();
    m->UnlockAllGuns();
    EXPECT_EQ(handed, (Names{"W0", "W1", "W2", "Sniper", "Grenade", "Rocket"}));
    EXPECT_EQ(Uploads(), 2);
}

TEST_F(UnlockAllGunsTest, AMissionWithoutAWeaponControllerStillUnlocks) {
    engine.CreateGameObject("Player");
    WeaponManager* m = Create();
    m->UnlockAllGuns();
    EXPECT_TRUE(Named(*m, "Rocket").owned);
    EXPECT_EQ(Uploads(), 1);
}

// --- kit item names

TEST_F(WeaponManagerTest, KitItemCheckNamesTheFileAndMemberOfEveryUnknownItem) {
    Write("Rifle", Record("Rifle", 0));
    json pistol = Record("Pistol", 1);
    pistol["_bulletType"] = "NineMil";
    Write("Pistol", pistol);
    json knife = Record("Knife", 2);
    knife["_bulletType"] = nullptr;
    Write("Knife", knife);
    WeaponManager* m = Create();
    const std::set<std::string, std::less<>> kit = {"Rifle", "RifleAmmo", "Pistol", "Knife"};
    const Names problems = m->CheckKitItems([&](std::string_view n) { return kit.contains(n); });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Data/Pistol.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"_bulletType\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"NineMil\""), std::string::npos) << problems[0];

    EXPECT_EQ(m->CheckKitItems([](std::string_view) { return false; }).size(), 5u);
}

} // namespace
