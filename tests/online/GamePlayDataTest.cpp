// The cloud save: the record the upload writes, the version rule and the merge after login,
// against the real game in process with its back-end manager faked into the logged-in state.

#include "online/GamePlayData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "online/BackendManager.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using game::ArchiveData;
using game::BackendManager;
using game::BackendUserData;
using game::EventStringEnum;
using game::GamePlayData;
using nlohmann::json;

namespace {

// The fixture listens on this bus, and the merge under test announces its changes on it, so both
// sides must reach the same instance.
game::EventManager& Bus() { return game::EventDispatcher::GetInstance().GetEventManagerInstance(); }

// Every local key the merge may write, so a test can tell whether anything changed.
std::vector<std::string> MergedKeys() {
    // The local names differ from the record's member names: "Weapon" is stored as "weapon",
    // "HeadIndex" as "SelfHeadIndex" and "Grenade" as "CsShootGrenadeNum". A key missing from this
    // list would let an unwanted write go unnoticed by the tests that compare snapshots.
    std::vector<std::string> keys = {
        "SavedDataVersion",          "weapon",           "PlayerMoney", "HeadshotNum", "KillNum", "SelfHeadIndex",
        "IsNeedDownLoadLeaderboard", "CsShootGrenadeNum"};
    // The record packs the maps into two comma lists, while the store holds a level and an unlock
    // flag for each map. Four maps with two keys each, on top of the eight above, make 16 keys.
    for (int map = 1; map <= 4; ++map) {
        keys.push_back("ChooseMapBtn" + std::to_string(map));
        keys.push_back("IsCostMapss_ChooseMapBtn" + std::to_string(map));
    }
    return keys;
}

// A record that passes every check, with values unlike the local ones the fixture stores.
json CloudRecord(int version) {
    // The lists go by position: "17,9,4,2" gives map 1 level 17 and map 4 level 2, and the 0 in
    // "1,1,0,1" locks map 3. Tests that need a bad record spoil one member of this one, so every
    // value here has to stay within the reader's ranges, such as 1..40 for a level and 1..12 for
    // the head icon.
    return json{
        {"SavedDataVersion", version},    {"Weapon", "1111011"}, {"PlayerMoney", 4321}, {"PlayerMapLevel", "17,9,4,2"},
        {"MapIsUnlocked", "1,1,0,1"},     {"HeadshotNum", 77},   {"KillNum", 150},      {"HeadIndex", 7},
        {"IsNeedDownLoadLeaderboard", 1}, {"Grenade", 42}};
}

// The game in process with no service to answer: the tests fake the session's state themselves.
std::unique_ptr<host::GameHost> BootedOffline(const std::filesystem::path& home) {
    host::HostOptions options = testing_support::HostOptionsFor(home);
    options.backend = "offline";
    auto host = std::make_unique<host::GameHost>(options);
    // A failed boot gives null, so callers assert on the result before they touch the game.
    if (!host->Boot()) return nullptr;
    host->Step();
    return host;
}

// Wraps the record's text the way the service hands over player data: a name that leads to a value
// and its permission. The merge looks for the record under "CSPlayerData"; under another name it
// counts as no record at all.
BackendUserData UserDataWith(const std::string& record) { return {{"CSPlayerData", {record, "public"}}}; }

class GamePlayDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = BootedOffline(home.root());
        ASSERT_NE(host, nullptr);
        backend = BackendManager::GetInstance();
        ASSERT_NE(backend, nullptr);
        // What a successful read of the player's data leaves behind.
        backend->isFirstDownDownData = true;
        // The progress is stored before the listeners are added, so anything the setters announce
        // on the way stays out of `events`. The log is cleared last, which keeps messages from the
        // boot out of the checks on errors.
        StoreLocalProgress();
        Listen();
        log.Clear();
    }
    // The listeners capture this fixture, so they have to go before it is destroyed. The handlers
    // passed here are not the ones registered; the event, the owner and the tag are what the two
    // calls share, so a change to a tag in Listen must be made here too.
    void TearDown() override {
        Bus().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, game::Listener(this, "self", [] {}));
        Bus().RemoveEventListener(EventStringEnum::OnUnlockMapByMoney, game::Listener(this, "maps", [] {}));
        Bus().RemoveEventListener(EventStringEnum::OnMoneyNumChanged, game::Listener(this, "money", [](int) {}));
    }

    // Each map gets its own level, so a merge that mixes up two maps shows. The save version and
    // the unlock flags are not touched: tests set the version themselves, and in a loop the flags
    // keep what an earlier merge wrote.
    void StoreLocalProgress() {
        ArchiveData& a = ArchiveData::GetInstance();
        platform::PlayerPrefs::SetString("weapon", "1110000");
        a.SetPlayerMoney(100);
        a.SetMapLevel("ChooseMapBtn1", 5);
        a.SetMapLevel("ChooseMapBtn2", 6);
        a.SetMapLevel("ChooseMapBtn3", 7);
        a.SetMapLevel("ChooseMapBtn4", 8);
        a.SetHeadshotNum(10);
        a.SetKillNum(20);
        a.SetSelfHeadSpriteIndex(3);
        a.SetIsNeedDownLoadLeaderboard(0);
        a.SetGrenadeNum(2);
    }
    void Listen() {
        Bus().AddEventListener(EventStringEnum::OnSelfInfoChanged,
                               game::Listener(this, "self", [this] { events.push_back("self"); }));
        Bus().AddEventListener(EventStringEnum::OnUnlockMapByMoney,
                               game::Listener(this, "maps", [this] { events.push_back("maps"); }));
        // The amount that comes with the event is recorded as well, so a test checks the argument
        // along with the order of the events.
        Bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, game::Listener(this, "money", [this](int old) {
                                   events.push_back("money " + std::to_string(old));
                               }));
    }
    // Reads the store itself rather than going through ArchiveData, and returns a copy, so a
    // snapshot taken before a merge can be compared with one taken after it.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> out;
        for (const std::string& key : MergedKeys()) out[key] = host->store().Describe(key);
        return out;
    }
    std::string Stored(const std::string& key) const { return host->store().Describe(key); }
    void SetLocalVersion(int v) { ArchiveData::GetInstance().SetLocalSavedVersion(v); }
    int LocalVersion() const { return ArchiveData::GetInstance().GetLocalSavedVersion(); }

    // Members are destroyed in reverse order, so the folder is declared before the host: the game
    // shuts down while its files still exist.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    // Borrowed from the running game and looked up after each boot; the fixture does not delete
    // it.
    BackendManager* backend = nullptr;
    std::vector<std::string> events;
    testing_support::LogCatcher log;
};

// --- the record the upload writes

TEST_F(GamePlayDataTest, TheRecordCarriesTheLocalProgressInOrderAndReadsBackTheSame) {
    ArchiveData::GetInstance().SetIsUnLockedNum("ChooseMapBtn1", 0); // maps 1 to 4 are written unlocked anyway
    const std::string text = GamePlayData::BuildCloudRecord(12);
    // The ordered variant keeps the members in the order of the text. Plain `json` sorts them by
    // name, so the order of writing could not be checked with it.
    const auto record = nlohmann::ordered_json::parse(text);
    std::vector<std::string> names;
    for (const auto& [name, value] : record.items()) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{GamePlayData::savedDataVersion, GamePlayData::weapon, GamePlayData::money,
                                        GamePlayData::mapLevel, GamePlayData::mapIsLocked, GamePlayData::headshotNum,
                                        GamePlayData::killNum, GamePlayData::headIndex,
                                        GamePlayData::isNeedDownLoadLeaderboard, GamePlayData::grenadeNum}));
    // This comparison ignores spacing and member order, which leaves the values and their types:
    // the counts must be numbers, while the weapons and both map lists must be strings.
    EXPECT_EQ(json::parse(text), json::parse(R"({"SavedDataVersion":12,"Weapon":"1110000","PlayerMoney":100,
        "PlayerMapLevel":"5,6,7,8","MapIsUnlocked":"1,1,1,1","HeadshotNum":10,"KillNum":20,"HeadIndex":3,
        "IsNeedDownLoadLeaderboard":0,"Grenade":2})"));

    std::string error;
    const auto read = GamePlayData::ParseCloudRecord(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->savedDataVersion, 12);
    EXPECT_EQ(read->weapon, "1110000");
    EXPECT_EQ(read->money, 100);
    EXPECT_EQ(read->mapLevels, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(read->mapUnlocks, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(read->headshotNum, 10);
    EXPECT_EQ(read->killNum, 20);
    EXPECT_EQ(read->headIndex, 3);
    EXPECT_EQ(read->isNeedDownLoadLeaderboard, 0);
    EXPECT_EQ(read->grenadeNum, 2);
}

TEST_F(GamePlayDataTest, TheRecordIsValidJsonWhateverTheStoredTextHolds) {
    // A quote, a backslash and a line break would each break the JSON if the text were pasted in
    // without escaping.
    const std::string awkward = "11\"1\\0\n}";
    platform::PlayerPrefs::SetString("weapon", awkward);
    // Parsed as plain JSON on purpose: ParseCloudRecord would turn this weapon text down, because
    // it does not start with 111.
    const json record = json::parse(GamePlayData::BuildCloudRecord(3));
    EXPECT_EQ(record.at("Weapon"), awkward);
    EXPECT_EQ(record.at("PlayerMoney"), 100);
}

TEST_F(GamePlayDataTest, TheRecordNeverCarriesAVersionBelowOneNorAnEmptyWeaponString) {
    platform::PlayerPrefs::DeleteKey("weapon");
    const std::string text = GamePlayData::BuildCloudRecord(0);
    const json record = json::parse(text);
    // The writer raises version 0 to 1 and replaces a missing weapon string with "111". The reader
    // refuses a version below 1 and an empty weapon string, so without these floors a new player
    // would upload a record that could not be read back.
    EXPECT_EQ(record.at("SavedDataVersion"), 1);
    EXPECT_EQ(record.at("Weapon"), "111");
    // A player who never chose a head icon still writes a record the reader takes.
    ArchiveData::GetInstance().SetSelfHeadSpriteIndex(-1);
    std::string error;
    // The reader takes head icons 1..12, so the stored -1 must not reach the record as it is.
    EXPECT_TRUE(GamePlayData::ParseCloudRecord(GamePlayData::BuildCloudRecord(1), error)) << error;
}

// --- the version rule of the upload

TEST_F(GamePlayDataTest, TheUploadRaisesTheVersionOnlyOnceThePlayersDataWasRead) {
    SetLocalVersion(4);
    backend->isFirstDownDownData = false;
    GamePlayData::SaveCloudData();
    // The higher version wins the merge, so a version raised before the cloud was read could make
    // an old local copy look newer. With a local 4 and a cloud 5, two such uploads would give 6
    // and the cloud's progress would lose.
    EXPECT_EQ(LocalVersion(), 4);
    EXPECT_TRUE(log.Has("Cannot Upload Data"));

    log.Clear();
    backend->isFirstDownDownData = true;
    GamePlayData::SaveCloudData();
    EXPECT_EQ(LocalVersion(), 5);
    EXPECT_FALSE(log.Has("Cannot Upload Data"));

    // Raising the version in every other state is the counter's own business.
    backend->isFirstDownDownData = false;
    GamePlayData::AddLocalDataVersion();
    // AddLocalDataVersion does not look at the flag: it goes from 5 to 6 although the data counts
    // as unread. The guard sits in SaveCloudData, so other callers of the counter have to decide
    // for themselves.
    EXPECT_EQ(LocalVersion(), 6);
}

TEST(GamePlayDataWithoutManagerTest, TheUploadNeedsTheBackEndManager) {
    testing_support::TempFolder folder;
    platform::PreferenceStore store(folder.root() / "prefs.db");
    // No host is booted here, so the test has to supply the store that ArchiveData reads and
    // writes.
    platform::PlayerPrefs::Install(&store);
    testing_support::LogCatcher log;
    ASSERT_EQ(BackendManager::GetInstance(), nullptr);
    ArchiveData::GetInstance().SetLocalSavedVersion(2);
    GamePlayData::SaveCloudData();
    EXPECT_EQ(ArchiveData::GetInstance().GetLocalSavedVersion(), 2);
    EXPECT_TRUE(log.Has("Cannot Upload Data"));
    // The store is a local variable, so the global pointer to it must be taken back before the
    // scope ends.
    platform::PlayerPrefs::Install(nullptr);
}

// --- the merge after login

TEST_F(GamePlayDataTest, TheMergeFollowsTheNewerVersion) {
    struct Case {
        int local;
        int cloud;
        bool applied;   // the cloud's values replace the local ones
        int localAfter; // the local version afterwards (an upload raises it by one)
    };
    const Case cases[] = {
        {5, 9, true, 9},   // the cloud is newer: copied in, nothing uploaded
        {9, 5, false, 10}, // the local copy is newer: uploaded with its version raised
        {7, 7, false, 7},  // equal: nothing moves either way
        {0, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("local " + std::to_string(c.local) + " / cloud " + std::to_string(c.cloud));
        // An applied case leaves the cloud's values behind, so each case starts by writing the
        // local ones again.
        StoreLocalProgress();
        SetLocalVersion(c.local);
        // No record can carry -1, so the check below proves that this merge stored the cloud's
        // version.
        backend->playfabDataSavedVersion = -1;
        events.clear();
        // Taken after the local version is set, so the version is the one entry that may differ
        // later. For local 9 against cloud 5 it goes from "9" to "10".
        auto before = Snapshot();

        GamePlayData::DealPlayFabSavedData(UserDataWith(CloudRecord(c.cloud).dump()));

        EXPECT_EQ(LocalVersion(), c.localAfter);
        // Noted whichever side wins. In the case of 9 against 5 it stays 5 even though an upload
        // was started, because no service has confirmed one.
        EXPECT_EQ(backend->playfabDataSavedVersion, c.cloud);
        if (c.applied) {
            EXPECT_EQ(Stored("weapon"), "1111011");
            EXPECT_EQ(Stored("PlayerMoney"), "4321");
            EXPECT_EQ(Stored("ChooseMapBtn1"), "17");
            EXPECT_EQ(Stored("ChooseMapBtn4"), "2");
            EXPECT_EQ(Stored("IsCostMapss_ChooseMapBtn3"), "0");
            EXPECT_EQ(Stored("HeadshotNum"), "77");
            EXPECT_EQ(Stored("KillNum"), "150");
            EXPECT_EQ(Stored("SelfHeadIndex"), "7");
            EXPECT_EQ(Stored("IsNeedDownLoadLeaderboard"), "1");
            EXPECT_EQ(Stored("CsShootGrenadeNum"), "42");
            // The order is part of the check: head icon, maps, then coins. The coin event carries
            // 0, not the 100 coins held before the merge.
            EXPECT_EQ(events, (std::vector<std::string>{"self", "maps", "money 0"}));
        } else {
            before["SavedDataVersion"] = std::to_string(c.localAfter);
            EXPECT_EQ(Snapshot(), before);
            EXPECT_TRUE(events.empty());
        }
        EXPECT_TRUE(log.errors().empty()) << log.ErrorText();
    }
}

TEST_F(GamePlayDataTest, WithNoRecordTheFirstOneIsUploadedAndTheHeadIconAnnounced) {
    // Either the player has no data at all, or has data but nothing under the record's name. Both
    // must take the same path.
    const BackendUserData cases[] = {{}, {{"SomethingElse", {"{}", "public"}}}};
    for (const BackendUserData& data : cases) {
        SetLocalVersion(0);
        backend->playfabDataSavedVersion = 0;
        events.clear();
        log.Clear();
        GamePlayData::DealPlayFabSavedData(data);
        EXPECT_EQ(LocalVersion(), 1) << "the first record is written with version 1";
        EXPECT_TRUE(log.Has("SavedData     No Title Data"));
        EXPECT_EQ(Stored("SelfHeadIndex"), "3");
        // Only the head icon is announced, since no coins or maps came in; the stored icon 3 and
        // the 100 coins stay as they were.
        EXPECT_EQ(events, (std::vector<std::string>{"self"}));
        EXPECT_EQ(Stored("PlayerMoney"), "100");
    }
}

TEST_F(GamePlayDataTest, UnknownMembersAreIgnoredAndBadMapItemsSkipped) {
    SetLocalVersion(1);
    json record = CloudRecord(2);
    // The "x" does not use up a place: 12 goes to map 1 and 3 moves up to map 2, while maps 3 and
    // 4 keep their local 7 and 8.
    record["PlayerMapLevel"] = "12,x,3";
    record["SomethingNewer"] = {{"nested", {1, 2, 3}}};
    GamePlayData::DealPlayFabSavedData(UserDataWith(record.dump()));
    EXPECT_EQ(LocalVersion(), 2);
    EXPECT_EQ(Stored("ChooseMapBtn1"), "12");
    EXPECT_EQ(Stored("ChooseMapBtn2"), "3");
    EXPECT_EQ(Stored("ChooseMapBtn3"), "7") << "a list too short leaves the other maps as they are";
    EXPECT_EQ(Stored("ChooseMapBtn4"), "8");
    EXPECT_EQ(Stored("PlayerMoney"), "4321");
    EXPECT_TRUE(log.Has("skipped the item \"x\" of \"PlayerMapLevel\""));
}

TEST_F(GamePlayDataTest, MapListPiecesThatAreNotNumbersAreSkippedWithoutUsingUpAMap) {
    struct Case {
        const char* list;
        std::vector<int> levels;
    };
    // An item counts when it is made of digits alone, so " 2", "3a", "+5" and an empty piece are
    // dropped and the next number moves up: "4,3a,+5,2" gives levels 4 and 2. An item that is a
    // number but out of range is a different matter and makes the whole record invalid, unless it
    // comes after the fourth level, as the 99 does here. An empty list is valid and sets no
    // levels.
    const Case cases[] = {
        {"12,x,3", {12, 3}},
        {"12,,3,", {12, 3}},
        {"1, 2,3", {1, 3}},
        {"4,3a,+5,2", {4, 2}},
        {"", {}},
        {"1,2,3,4,5,6", {1, 2, 3, 4}},
        {"1,2,3,4,99", {1, 2, 3, 4}}, // items past the last map are not read
    };
    for (const Case& c : cases) {
        json record = CloudRecord(1);
        record["PlayerMapLevel"] = c.list;
        std::string error;
        const auto read = GamePlayData::ParseCloudRecord(record.dump(), error);
        ASSERT_TRUE(read) << c.list << ": " << error;
        EXPECT_EQ(read->mapLevels, c.levels) << c.list;
    }
}

TEST_F(GamePlayDataTest, ALyingRecordChangesNothingAndSaysWhatWasWrong) {
    struct Case {
        const char* what;
        std::function<std::string()> text;
        const char* reason;
    };
    // Builds a valid record of version 9 with one member replaced, so the refusal can only come
    // from that member. Version 9 is newer than the local 5 set below, so the version rule would
    // have let the record in.
    const auto with = [](const char* member, json value) {
        return [member, value] {
            json r = CloudRecord(9);
            r[member] = value;
            return r.dump();
        };
    };
    const auto without = [](const char* member) {
        return [member] {
            json r = CloudRecord(9);
            r.erase(member);
            return r.dump();
        };
    };
    // The type is judged by how the number is written: 1e3 is refused as a float although its
    // value is whole. The huge numbers guard against wrap-around: 18446744073709551615 would turn
    // into -1 as a signed 64-bit value, and the 30-digit level fits no integer type, yet it must
    // be reported as out of range and not skipped like a piece that is no number.
    const Case cases[] = {
        {"not JSON", [] { return std::string("{\"SavedDataVersion\": 9, "); }, "not a JSON object"},
        {"an array", [] { return std::string("[9]"); }, "not a JSON object"},
        {"empty", [] { return std::string(); }, "not a JSON object"},
        {"coins as text", with("PlayerMoney", "4321"), "\"PlayerMoney\" is \"4321\", not a whole number"},
        {"coins as a fraction", with("PlayerMoney", 12.5), "\"PlayerMoney\" is 12.5, not a whole number"},
        {"grenades as a float", with("Grenade", 1e3), "\"Grenade\" is 1000.0, not a whole number"},
        {"version as null", with("SavedDataVersion", nullptr), "\"SavedDataVersion\" is null"},
        {"weapon as a number", with("Weapon", 1111), "\"Weapon\" is 1111, not a string"},
        {"map list as an array", with("PlayerMapLevel", json::array({1, 2})), "\"PlayerMapLevel\" is [1,2]"},
        {"missing kills", without("KillNum"), "missing member \"KillNum\""},
        {"missing version", without("SavedDataVersion"), "missing member \"SavedDataVersion\""},
        {"negative coins", with("PlayerMoney", -5), "\"PlayerMoney\" is -5, outside 0..2147483647"},
        {"negative grenades", with("Grenade", -1), "\"Grenade\" is -1, outside 0.."},
        {"negative kills", with("KillNum", -3), "\"KillNum\" is -3, outside 0.."},
        {"version 0", with("SavedDataVersion", 0), "\"SavedDataVersion\" is 0, outside 1.."},
        {"level 99", with("PlayerMapLevel", "1,99,1,1"), "\"PlayerMapLevel\" holds \"99\", outside 1..40"},
        {"level 0", with("PlayerMapLevel", "0"), "\"PlayerMapLevel\" holds \"0\", outside 1..40"},
        {"unlock 2", with("MapIsUnlocked", "1,1,2,1"), "\"MapIsUnlocked\" holds \"2\", outside 0..1"},
        {"head 13 of 12", with("HeadIndex", 13), "\"HeadIndex\" is 13, outside 1..12"},
        {"head 0", with("HeadIndex", 0), "\"HeadIndex\" is 0"},
        {"carried value 5", with("IsNeedDownLoadLeaderboard", 5), "outside 0..1"},
        {"weapon garbage", with("Weapon", "111<script>"), "\"Weapon\" is \"111<script>\", not an owned-weapons string"},
        {"weapon not starting 111", with("Weapon", "0111"), "not an owned-weapons string"},
        {"weapon empty", with("Weapon", ""), "not an owned-weapons string"},
        {"huge coins", with("PlayerMoney", 99999999999LL), "\"PlayerMoney\" is 99999999999, outside"},
        {"huge version", with("SavedDataVersion", 18446744073709551615ULL), "outside 1..2147483647"},
        {"huge level", with("PlayerMapLevel", "123456789012345678901234567890"), "outside 1..40"},
        {"huge record", with("Weapon", std::string(70000, '1')), "more than 65536"},
    };
    SetLocalVersion(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->playfabDataSavedVersion = 5;
        events.clear();
        log.Clear();
        const auto before = Snapshot();
        GamePlayData::DealPlayFabSavedData(UserDataWith(c.text()));
        // A record is checked as a whole before anything is written. If values were stored as they
        // are read, a bad "Grenade" near the end would leave the coins already changed.
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(events.empty());
        // The refused record's version 9 must not be remembered either, so the 5 set above has to
        // survive.
        EXPECT_EQ(backend->playfabDataSavedVersion, 5);
        EXPECT_TRUE(log.HasError("ignored the cloud record", c.reason)) << log.ErrorText();
    }
}

// --- two devices

TEST(GamePlayDataTwoDevicesTest, ASecondDeviceGetsTheFirstOnesProgressBackThroughTheMerge) {
    // Declared outside the block because it is all that passes between the devices. The first game
    // and its folder are gone before the second boots, which matters because both are reached
    // through the same global instances.
    std::string record;
    {
        testing_support::TempFolder home;
        const auto first = BootedOffline(home.root());
        ASSERT_NE(first, nullptr);
        ArchiveData& a = ArchiveData::GetInstance();
        a.SetPlayerMoney(900);
        a.SetMapLevel("ChooseMapBtn2", 31);
        a.SetKillNum(64);
        a.SetGrenadeNum(13);
        a.SetLocalSavedVersion(8);
        // The version written is the argument 9, not the stored 8, and it is the 9 that the second
        // device ends up with.
        record = GamePlayData::BuildCloudRecord(9);
    }
    testing_support::TempFolder home;
    const auto second = BootedOffline(home.root());
    ASSERT_NE(second, nullptr);
    BackendManager::GetInstance()->isFirstDownDownData = true;
    GamePlayData::DealPlayFabSavedData(UserDataWith(record));
    EXPECT_EQ(second->store().Describe("PlayerMoney"), "900");
    EXPECT_EQ(second->store().Describe("ChooseMapBtn2"), "31");
    EXPECT_EQ(second->store().Describe("KillNum"), "64");
    EXPECT_EQ(second->store().Describe("CsShootGrenadeNum"), "13");
    // With both sides at 9, another merge of the same record would move nothing either way.
    EXPECT_EQ(second->store().Describe("SavedDataVersion"), "9");
}

} // namespace
