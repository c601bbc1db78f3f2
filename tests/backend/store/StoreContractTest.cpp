// The rules every Store engine keeps, run against each real engine. An engine whose server
// programs are not installed is skipped with the reason; one that is installed must pass.

#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include "backend/support/ScratchServers.h"

namespace {

using namespace backend;
using testing_support::ScratchPostgres;

// What the fixture needs from one engine. The members are functions, so that listing the engines
// starts no server and makes no database; that happens in SetUp.
struct Engine {
    const char* name;
    std::function<std::optional<std::string>()> missing; // why it cannot run here
    std::function<std::string()> newDatabase;            // a fresh empty database: its address
    std::function<std::unique_ptr<Store>(const std::string&)> open;
};

void PrintTo(const Engine& engine, std::ostream* out) { *out << engine.name; }

// SQLite files of this test process, one per test.
std::string NewSqliteFile() {
    // The folder is static so that it outlasts each test that has a store in it. The counter gives
    // store1.db, store2.db and so on, and needs no lock because SetUp calls this on the test's own
    // thread.
    static testing_support::TempFolder folder;
    static int files = 0;
    return (folder / ("store" + std::to_string(++files) + ".db")).string();
}

// Runs while GoogleTest registers the tests, before the first one starts. PostgreSQL's Shared() is
// therefore wrapped in a lambda and not called here, which leaves SetUp the chance to skip first.
std::vector<Engine> Engines() {
    return {
        {"SQLite", [] { return std::optional<std::string>(); }, &NewSqliteFile,
         [](const std::string& path) { return std::make_unique<SqliteStore>(path); }},
        {"PostgreSQL", &ScratchPostgres::Missing, [] { return ScratchPostgres::Shared().NewDatabase(); },
         [](const std::string& url) { return std::make_unique<PostgresStore>(url); }},
    };
}

// Runs each test once for each engine, on a new database of its own, so tests may reuse ids and
// need no cleanup.
class StoreContract : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // Must come before newDatabase(), which needs the server programs that this asks about.
        if (auto why = GetParam().missing()) GTEST_SKIP() << GetParam().name << " not tested: " << *why;
        location_ = GetParam().newDatabase();
        store_ = GetParam().open(location_);
    }
    // A second handle on the same database, as a second server process has.
    std::unique_ptr<Store> OpenAgain() const { return GetParam().open(location_); }

    // Makes the account for a custom id, or finds it if it exists, and returns its player id.
    // Player("st") gives "P-st", which the tests then write out as a literal.
    std::string Player(const std::string& customId) {
        return store_->Login(customId, true, "P-" + customId, "", 100)->playerId;
    }

    // Kept after opening so that OpenAgain() can reach the same database.
    std::string location_;
    std::unique_ptr<Store> store_;
};

// ---- Accounts ----

TEST_P(StoreContract, LoginCreatesOnlyWhenAskedAndFindsTheAccountAfterwards) {
    // Besides returning nothing, this must leave no account behind: the next login for the same id
    // still reports newlyCreated.
    EXPECT_FALSE(store_->Login("device-1", false, "P1", "CN", 100).has_value());

    const auto made = store_->Login("device-1", true, "P1", "CN", 100);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->playerId, "P1");
    EXPECT_TRUE(made->newlyCreated);

    for (const bool create : {true, false}) {
        // The player id, country and time differ from the first login on purpose. The profile read
        // below must still show 100 and "CN", so a repeated login overwrites none of them.
        const auto again = store_->Login("device-1", create, "P-other", "JP", 200);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->playerId, "P1");
        EXPECT_FALSE(again->newlyCreated);
    }
    const auto profile = store_->GetProfile("P1");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->created, 100);
    EXPECT_EQ(profile->locations, std::vector<std::string>{"CN"});
    EXPECT_FALSE(profile->displayName.has_value());
}

TEST_P(StoreContract, RacingLoginsForOneNewIdMakeOneAccount) {
    auto other = OpenAgain();
    // Sized before the threads start, so each writes its own element without a lock and the vector
    // never reallocates under them.
    std::vector<std::optional<LoginResult>> results(16);
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < results.size(); ++i)
            threads.emplace_back([&, i] {
                // Odd threads use the second handle, so the race is between connections as well as
                // between threads of one store.
                Store& s = i % 2 ? *other : *store_;
                results[i] = s.Login("shared-device", true, "P" + std::to_string(i), "", 100);
            });
    }
    std::set<std::string> ids;
    int created = 0;
    for (const auto& r : results) {
        ASSERT_TRUE(r.has_value());
        ids.insert(r->playerId);
        // Adds 1 for each login that claims to have made the account; exactly one of the sixteen
        // may.
        created += r->newlyCreated;
    }
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(created, 1);
}

TEST_P(StoreContract, CustomIdsAndValuesKeepEveryByte) {
    // The length is given because the literal holds a zero byte, where a plain conversion would
    // stop. With the two bytes after it, which are not valid UTF-8, the string is 14 bytes long.
    const std::string odd = std::string("a'b\"c\\d;--\0e", 12) + "\xff\xfe";
    const auto made = store_->Login(odd, true, "P1", "", 100);
    ASSERT_TRUE(made->newlyCreated);
    EXPECT_EQ(store_->Login(odd, false, "", "", 100)->playerId, "P1");
    // These are the 10 bytes before the zero byte. A store that cut the id there would find the
    // account by them.
    EXPECT_FALSE(store_->Login(std::string("a'b\"c\\d;--", 10), false, "", "", 100).has_value());

    store_->PutUserData("P1", "save", {odd, Permission::Private});
    EXPECT_EQ(store_->GetUserData("P1").entries.at("save").value, odd);
    store_->SetTitleData("news", odd);
    EXPECT_EQ(store_->GetTitleData({"news"}).at("news"), odd);
}

// ---- Profiles ----

TEST_P(StoreContract, DisplayNameIsSetOnlyForAnAccountThatExists) {
    Player("d1");
    EXPECT_TRUE(store_->SetDisplayName("P-d1", "Ünïcode  name"));
    EXPECT_EQ(store_->GetProfile("P-d1")->displayName, "Ünïcode  name");
    EXPECT_FALSE(store_->SetDisplayName("nobody", "x"));
    EXPECT_FALSE(store_->GetProfile("nobody").has_value());
}

TEST_P(StoreContract, ProfilesOfManyIdsLeaveOutTheUnknownOnes) {
    for (const auto* id : {"a", "b", "c"}) Player(id);
    // Ids that would break an array literal or a statement if they were spliced into one.
    const auto profiles = store_->GetProfiles({"P-a", "P-c", "x\",\"P-b", "}", "\\", "P-a' OR '1'='1"});
    // Compared as a set, since the order of the returned profiles is not part of the rule.
    std::set<std::string> ids;
    for (const auto& p : profiles) ids.insert(p.playerId);
    EXPECT_EQ(ids, (std::set<std::string>{"P-a", "P-c"}));
    EXPECT_TRUE(store_->GetProfiles({}).empty());
}

// ---- Sessions ----

TEST_P(StoreContract, SessionIsUsableUntilItExpiresAndEachUseRenewsIt) {
    Player("s");
    store_->CreateSession("hash-1", "P-s", 1000);
    // The arguments are the hash, the current time and the new expiry. A session is usable
    // strictly before its expiry: 999 passes against 1000, while 2500 against 2500 below does not.
    EXPECT_EQ(store_->UseSession("hash-1", 999, 2000), "P-s");
    EXPECT_EQ(store_->UseSession("hash-1", 1500, 2500), "P-s") << "the first use moved the expiry to 2000";
    EXPECT_FALSE(store_->UseSession("hash-1", 2500, 3500).has_value()) << "expired at 2500";
    EXPECT_FALSE(store_->UseSession("unknown", 0, 10).has_value());

    // The cleanup at 6000 falls between the two expiries, so it must take hash-2 and leave hash-3.
    store_->CreateSession("hash-2", "P-s", 5000);
    store_->CreateSession("hash-3", "P-s", 9000);
    store_->DeleteExpiredSessions(6000);
    EXPECT_FALSE(store_->UseSession("hash-2", 4000, 4000).has_value()) << "deleted, even though asked before expiry";
    EXPECT_EQ(store_->UseSession("hash-3", 6000, 9000), "P-s");
}

// ---- Statistics ----

StatisticPost Post(const std::string& name, std::int64_t value) { return {name, value}; }

// The cases build on one another: each posts to the same player and starts from the value the one
// before it left, so their order matters.
TEST_P(StoreContract, StatisticsFollowTheNeverBelowAndStepRules) {
    Player("st");
    struct Case {
        const char* what;
        std::int64_t value;
        std::int64_t maxStep;
        StatisticUpdate::Outcome outcome;
        // -1 stands for no stored row at all, which a refused first post must leave.
        std::int64_t storedAfter;
    };
    using O = StatisticUpdate::Outcome;
    // The step is measured from the stored value, or from 0 when there is none: 150 - 0 is above
    // 100, 180 - 100 = 80 fits, and 281 - 180 = 101 is one too many. A maxStep of -1 sets no
    // bound.
    const Case cases[] = {
        {"a first value above the step counts from 0", 150, 100, O::StepTooLarge, -1},
        {"a first value within the step", 100, 100, O::Stored, 100},
        {"a rise within the step", 180, 100, O::Stored, 180},
        {"an equal value changes nothing", 180, 100, O::Stored, 180},
        {"a lower value is refused", 179, 100, O::Lower, 180},
        {"a rise above the step is refused", 281, 100, O::StepTooLarge, 180},
        {"no step bound", 2147483647, -1, O::Stored, 2147483647},
        {"zero is lower than the maximum", 0, -1, O::Lower, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = store_->GetStatistics("P-st");
        const auto r = store_->UpdateStatistics("P-st", {Post("Kill", c.value)}, c.maxStep);
        EXPECT_EQ(r.outcome, c.outcome);
        const auto after = store_->GetStatistics("P-st");
        if (c.storedAfter < 0) {
            EXPECT_TRUE(after.empty());
            continue;
        }
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].value, c.storedAfter);
        if (r.outcome != O::Stored) {
            EXPECT_EQ(r.refusedName, "Kill");
            EXPECT_EQ(r.storedValue, c.storedAfter);
        }
        // With no row before, the first stored value counts as a change, so it must be listed in
        // r.changed.
        const bool changed = !before.empty() ? before[0].value != after[0].value : true;
        EXPECT_EQ(r.changed.size(), changed && r.outcome == O::Stored ? 1u : 0u);
        // The seq breaks ties in the ranking, so posting an equal value again must not give the
        // row a new one and cost the player the earlier place.
        if (!before.empty() && !changed) {
            EXPECT_EQ(after[0].seq, before[0].seq) << "seq kept when nothing changed";
        }
    }
}

TEST_P(StoreContract, PostsOfOneCallAreAppliedAllOrNone) {
    Player("m");
    ASSERT_EQ(store_->UpdateStatistics("P-m", {Post("Kill", 10), Post("HeadShot", 5)}, -1).outcome,
              StatisticUpdate::Outcome::Stored);
    // The refusal comes from the second post, while the first is valid alone. Kill must still read
    // 10 afterwards, which shows that the accepted part was not kept.
    const auto refused = store_->UpdateStatistics("P-m", {Post("Kill", 20), Post("HeadShot", 4)}, -1);
    EXPECT_EQ(refused.outcome, StatisticUpdate::Outcome::Lower);
    EXPECT_EQ(refused.refusedName, "HeadShot");
    EXPECT_EQ(refused.storedValue, 5);
    EXPECT_TRUE(refused.changed.empty());
    for (const auto& row : store_->GetStatistics("P-m"))
        EXPECT_EQ(row.value, row.name == "Kill" ? 10 : 5) << row.name << ": the refused call wrote nothing";
}

TEST_P(StoreContract, EveryChangeGetsANewerSeqAcrossPlayers) {
    std::int64_t last = 0;
    for (int i = 0; i < 6; ++i) {
        // Takes q0, q1 and q2 twice; on the second round Player() finds the existing account. The
        // values rise from 10 to 60, so each post is a real change and must get a seq above the
        // last one, whichever player had it.
        const std::string player = Player("q" + std::to_string(i % 3));
        const auto r = store_->UpdateStatistics(player, {Post("Kill", 10 * (i + 1))}, -1);
        ASSERT_EQ(r.changed.size(), 1u);
        EXPECT_EQ(r.changed[0].value, 10 * (i + 1));
        EXPECT_GT(r.changed[0].seq, last);
        last = r.changed[0].seq;
    }
}

TEST_P(StoreContract, ConcurrentPostsNeverLowerAValue) {
    Player("c");
    auto other = OpenAgain();
    // Atomic because all four threads add to it.
    std::atomic<int> refusedLower{0};
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                Store& s = t % 2 ? *other : *store_;
                // Each thread posts its own rising totals, interleaved with the others'.
                for (int v = t; v < 200; v += 4)
                    if (s.UpdateStatistics("P-c", {Post("Kill", v)}, -1).outcome == StatisticUpdate::Outcome::Lower)
                        ++refusedLower;
            });
    }
    const auto rows = store_->GetStatistics("P-c");
    ASSERT_EQ(rows.size(), 1u);
    // Thread 3 posts 3, 7 and so on up to 199, the highest total of all. It can never be refused
    // as lower, so it must be what remains whatever the interleaving.
    EXPECT_EQ(rows[0].value, 199);
    EXPECT_GT(refusedLower.load(), 0) << "the threads' totals did overtake one another";
}

TEST_P(StoreContract, StatisticValuesNamesAndReset) {
    for (const auto* id : {"r1", "r2"}) {
        const auto player = Player(id);
        store_->UpdateStatistics(player, {Post("Kill", 3), Post("HeadShot", 1)}, -1);
    }
    // The names come back in alphabetical order, though Kill was posted first.
    EXPECT_EQ(store_->StatisticNames(), (std::vector<std::string>{"HeadShot", "Kill"}));
    EXPECT_EQ(store_->StatisticValues("Kill").size(), 2u);
    // The result is the number of rows removed, one for each player; a second reset finds none and
    // returns 0.
    EXPECT_EQ(store_->ResetStatistic("Kill"), 2);
    EXPECT_TRUE(store_->StatisticValues("Kill").empty());
    EXPECT_EQ(store_->StatisticNames(), std::vector<std::string>{"HeadShot"});
    EXPECT_EQ(store_->ResetStatistic("Kill"), 0);
}

// ---- User data, title data, content ----

TEST_P(StoreContract, UserDataVersionRisesByOneAtEachWrite) {
    Player("u");
    EXPECT_EQ(store_->GetUserData("P-u").dataVersion, 0);
    EXPECT_TRUE(store_->GetUserData("P-u").entries.empty());
    EXPECT_EQ(store_->PutUserData("P-u", "save", {"v1", Permission::Private}), 1);
    EXPECT_EQ(store_->PutUserData("P-u", "head", {"3", Permission::Public}), 2);
    // Replaces "save" and its permission as well as its value. The version goes to 3 while only
    // two entries exist, because it counts writes, not keys.
    EXPECT_EQ(store_->PutUserData("P-u", "save", {std::string(64 * 1024, 'x'), Permission::Public}), 3);
    const auto data = store_->GetUserData("P-u");
    EXPECT_EQ(data.dataVersion, 3);
    ASSERT_EQ(data.entries.size(), 2u);
    EXPECT_EQ(data.entries.at("save").value.size(), 64u * 1024);
    EXPECT_EQ(data.entries.at("save").permission, Permission::Public);
    EXPECT_EQ(data.entries.at("head").value, "3");
}

TEST_P(StoreContract, ConcurrentUserDataWritesEachGetTheirOwnVersion) {
    Player("w");
    auto other = OpenAgain();
    std::vector<std::int64_t> versions(20);
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < versions.size(); ++i)
            threads.emplace_back([&, i] {
                Store& s = i % 2 ? *other : *store_;
                // Twenty writes share the keys k0 to k2, so threads meet on the same entry as well
                // as on the player's version.
                versions[i] = s.PutUserData("P-w", "k" + std::to_string(i % 3), {"v", Permission::Private});
            });
    }
    // Twenty distinct versions and a final version of 20 together show that no two writes read the
    // same old version and that none was lost.
    EXPECT_EQ(std::set<std::int64_t>(versions.begin(), versions.end()).size(), versions.size());
    EXPECT_EQ(store_->GetUserData("P-w").dataVersion, 20);
}

TEST_P(StoreContract, TitleDataLeavesOutAbsentKeys) {
    store_->SetTitleData("A", "1");
    store_->SetTitleData("B", "2");
    store_->SetTitleData("A", "one");
    EXPECT_EQ(store_->GetTitleData({"A", "C", "B"}), (std::map<std::string, std::string>{{"A", "one"}, {"B", "2"}}));
    EXPECT_TRUE(store_->GetTitleData({}).empty());
}

TEST_P(StoreContract, ContentIndexEntryIsReplacedWhole) {
    EXPECT_FALSE(store_->GetContent("map.png").has_value());
    store_->PutContent({"map.png", "image/png", 10, 100});
    // Differs from the first entry in type, size and time, so a field left over from it would
    // show.
    store_->PutContent({"map.png", "image/jpeg", 20, 200});
    const auto e = store_->GetContent("map.png");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->contentType, "image/jpeg");
    EXPECT_EQ(e->size, 20);
    EXPECT_EQ(e->updated, 200);
}

// ---- Several processes ----

TEST_P(StoreContract, SecondHandleSeesTheFirstOnesWrites) {
    Player("h");
    store_->SetDisplayName("P-h", "Hana");
    auto other = OpenAgain(); // opening an existing database keeps its content
    EXPECT_EQ(other->GetProfile("P-h")->displayName, "Hana");
    // Creation is off, so this succeeds only if the account made through the first handle is
    // visible here.
    EXPECT_EQ(other->Login("h", false, "", "", 0)->playerId, "P-h");
}

// The engine's name becomes part of the test name, so it may hold only characters that GoogleTest
// allows there.
INSTANTIATE_TEST_SUITE_P(Engines, StoreContract, ::testing::ValuesIn(Engines()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- PostgreSQL only ----

TEST(PostgresStore, SeveralProcessesMakeTheSchemaOfAnEmptyDatabaseTogether) {
    if (auto why = ScratchPostgres::Missing()) GTEST_SKIP() << "PostgreSQL not tested: " << *why;
    const std::string url = ScratchPostgres::Shared().NewDatabase();
    std::vector<std::unique_ptr<Store>> stores(4);
    {
        std::vector<std::jthread> threads;
        // s refers to a vector element, and capturing it by reference binds to that element and
        // not to the loop variable, so each thread fills its own slot even after the loop has
        // moved on.
        for (auto& s : stores) threads.emplace_back([&] { s = std::make_unique<PostgresStore>(url); });
    }
    for (auto& s : stores) ASSERT_NE(s, nullptr);
    // Writes through one store and reads through another, to show that they ended up with one
    // shared, usable schema.
    EXPECT_TRUE(stores[3]->Login("x", true, "P-x", "", 1)->newlyCreated);
    EXPECT_EQ(stores[0]->GetProfile("P-x")->playerId, "P-x");
}

TEST(PostgresStore, UnreachableServerIsAStoreErrorThatSaysWhy) {
    try {
        // A host that begins with a slash is a folder of Unix sockets to PostgreSQL's client
        // library, so the failure needs no network and comes at once.
        PostgresStore store("postgresql://nobody@/none?host=/nonexistent-folder");
        FAIL() << "connected to nothing";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder"), std::string::npos) << e.what();
    }
}

} // namespace
