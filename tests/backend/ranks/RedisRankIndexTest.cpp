// The rank order every RankIndex keeps, run against each index, and what the Redis index adds for
// several server processes.

#include "backend/ranks/RedisRankIndex.h"
#include "backend/ranks/MemoryRankIndex.h"

#include "backend/store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "backend/support/ScratchServers.h"

namespace {

using namespace backend;
using testing_support::ScratchRedis;

// The rows a leaderboard must show, by sorting the table: higher value first, then earlier seq.
std::vector<RankRow> Sorted(const std::map<std::string, StatisticRow>& table) {
    // Callers give each row its own seq, so the comparison never leaves two rows equal and the
    // expected order is fully determined.
    std::vector<StatisticRow> rows;
    for (const auto& [_, row] : table) rows.push_back(row);
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.value != b.value ? a.value > b.value : a.seq < b.seq; });
    std::vector<RankRow> out;
    // The size is read before the row is appended, so positions count from 0.
    for (const auto& r : rows) out.push_back({static_cast<std::int64_t>(out.size()), r.playerId, r.value});
    return out;
}

void ExpectSameRows(const std::vector<RankRow>& got, const std::vector<RankRow>& want, const std::string& what) {
    // A failed size check leaves only this helper, which keeps the loop from reading past the end
    // of want; the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].position, want[i].position) << what << " row " << i;
        EXPECT_EQ(got[i].playerId, want[i].playerId) << what << " row " << i;
        EXPECT_EQ(got[i].value, want[i].value) << what << " row " << i;
    }
}

std::vector<RankRow> Slice(const std::vector<RankRow>& rows, std::int64_t start, std::int64_t max) {
    // Both ends are clamped to the table: with 5 rows, start 4 and max 10 give the one row at 4,
    // and a start past the end gives none.
    const auto from = std::min<std::int64_t>(start, rows.size());
    const auto to = std::min<std::int64_t>(from + max, rows.size());
    return {rows.begin() + from, rows.begin() + to};
}

struct Kind {
    const char* name;
    bool redis; // on a scratch Redis server, else in memory
};
// GoogleTest finds this by argument-dependent lookup and shows the name for a parameter instead of
// its raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// Runs each contract test once for each Kind. SetUp decides whether there is a server, and Index()
// then goes by redis_ alone, so a derived fixture can set redis_ itself and reuse Index().
class RankIndexContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (!GetParam().redis) return;
        // A skip in SetUp also keeps the test body from running, so no test silently falls back to
        // the in-memory index when Redis is absent.
        if (auto why = ScratchRedis::Missing()) GTEST_SKIP() << "Redis not tested: " << *why;
        redis_ = std::make_unique<ScratchRedis>();
    }
    // Each call makes a new index. In memory two calls share nothing, while on Redis they reach
    // the same server, so tests of two indexes on one statistic belong to the Redis-only fixture.
    std::unique_ptr<RankIndex> Index(const std::string& statistic = "Kill") const {
        if (!redis_) return std::make_unique<MemoryRankIndex>();
        return std::make_unique<RedisRankIndex>(redis_->Url(), statistic);
    }
    // Null means the in-memory kind. The fixture owns it, so it outlives the indexes that are
    // locals of a test body.
    std::unique_ptr<ScratchRedis> redis_;
};

TEST_P(RankIndexContract, EqualsASortOfTheTableAfterTenThousandRandomUpdates) {
    auto index = Index();
    // The fixed seed makes a failing run repeat with the same updates.
    std::mt19937 random(1234);
    std::map<std::string, StatisticRow> table;
    std::int64_t seq = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string player = "P" + std::to_string(random() % 2000);
        // Few distinct values, so that most order between players is decided by the tie rule.
        const std::int64_t value = random() % 50;
        ++seq;
        // The count check comes before table[player] is read, since operator[] would otherwise add
        // an empty row to the expected table. A skipped pass still uses up a seq, so the held seqs
        // have gaps.
        if (random() % 10 == 0 && table.count(player)) {
            // A late update carrying an older seq than the one held must change nothing.
            index->Update(player, value, table[player].seq - 1);
            continue;
        }
        index->Update(player, value, seq);
        table[player] = {player, "Kill", value, seq};
    }
    const auto want = Sorted(table);
    ASSERT_EQ(index->Size(), static_cast<std::int64_t>(want.size()));

    std::vector<RankRow> paged;
    // Reading in pages of 100 shows that no row is lost or repeated where two pages meet; a single
    // large read could not show that.
    for (std::int64_t start = 0; start < index->Size(); start += 100) {
        const auto page = index->Range(start, 100);
        paged.insert(paged.end(), page.begin(), page.end());
    }
    ExpectSameRows(paged, want, "every page");
    for (const auto& row : want) ASSERT_EQ(index->Rank(row.playerId), row.position) << row.playerId;

    const std::int64_t size = want.size();
    // The chosen positions are the two at each end, where the window has to slide, and one in the
    // middle, where it need not. Slice cuts the expected rows from the sorted table, beginning at
    // the start AroundStart gives.
    for (const std::int64_t max : {1, 2, 5, 10}) {
        for (const std::int64_t at : {std::int64_t{0}, std::int64_t{1}, size / 2, size - 2, size - 1}) {
            const auto& player = want[at].playerId;
            ExpectSameRows(index->Around(player, max), Slice(want, AroundStart(at, size, max), max),
                           "around " + player + " max " + std::to_string(max));
        }
    }
}

TEST_P(RankIndexContract, ReadsOfAnEmptyOrAbsentEntryGiveNothing) {
    auto index = Index();
    EXPECT_EQ(index->Size(), 0);
    EXPECT_TRUE(index->Range(0, 100).empty());
    EXPECT_FALSE(index->Rank("nobody").has_value());
    EXPECT_TRUE(index->Around("nobody", 5).empty());
    index->Update("A", 5, 1);
    EXPECT_TRUE(index->Range(0, 0).empty()) << "max 0 asks for no rows, not for all";
    EXPECT_TRUE(index->Around("A", 0).empty());
    // Start 1 is just past the single entry at position 0.
    EXPECT_TRUE(index->Range(1, 10).empty());
    ExpectSameRows(index->Around("A", 10), {{0, "A", 5}}, "a lone player");
}

TEST_P(RankIndexContract, RemoveAndClearTakeEntriesOutAndStatisticsStayApart) {
    // Both statistics rank a player "A". On Redis they share one server, so removing or clearing
    // under one name must not reach the entries of the other.
    auto kills = Index("Kill");
    auto heads = Index("HeadShot");
    kills->Update("A", 3, 1);
    kills->Update("B", 2, 2);
    heads->Update("A", 9, 3);
    kills->Remove("A");
    kills->Remove("nobody");
    ExpectSameRows(kills->Range(0, 10), {{0, "B", 2}}, "after remove");
    ExpectSameRows(heads->Range(0, 10), {{0, "A", 9}}, "the other statistic");
    kills->Clear();
    EXPECT_EQ(kills->Size(), 0);
    EXPECT_EQ(heads->Size(), 1);
    // A was first written with this same seq 1. Removal and clearing must forget the seq along
    // with the value, or this update would be taken for one that is not newer.
    kills->Update("A", 1, 1);
    EXPECT_EQ(kills->Rank("A"), 0) << "a cleared index takes entries again";
}

TEST_P(RankIndexContract, AnUpdateNotNewerThanTheHeldOneIsIgnored) {
    auto index = Index();
    const std::int64_t halves = std::int64_t{1} << 32; // where the seq's low 32 bits roll over
    struct Step {
        std::int64_t value, seq, valueAfter;
    };
    // An equal seq is ignored even with a higher value, and a newer seq wins even with a lower
    // one. The last two steps catch a comparison of low halves only: 2^32 has low half 0, which
    // would look older than the held seq, and 3 would then look newer than 2^32.
    const Step steps[] = {{5, halves - 1, 5}, {9, halves - 1, 5}, {9, halves - 2, 5}, {1, halves, 1}, {7, 3, 1}};
    for (const auto& step : steps) {
        index->Update("A", step.value, step.seq);
        ExpectSameRows(index->Range(0, 5), {{0, "A", step.valueAfter}}, "after seq " + std::to_string(step.seq));
    }
}

TEST_P(RankIndexContract, LargestValuesAndSeqsKeepTheirOrder) {
    auto index = Index();
    // Redis sorted-set scores are doubles, which hold every whole number exactly only up to 2^53.
    // A value and a seq this large cannot be packed into one score without losing the difference
    // of one between these seqs.
    const std::int64_t top = 2147483647;
    index->Update("late", top, std::int64_t{1} << 53);
    // Written second but with the lower seq, so it must rank first: the tie goes by seq, not by
    // order of arrival.
    index->Update("early", top, (std::int64_t{1} << 53) - 1);
    index->Update("below", top - 1, 1);
    ExpectSameRows(index->Range(0, 3), {{0, "early", top}, {1, "late", top}, {2, "below", top - 1}}, "top values");
}

TEST_P(RankIndexContract, RebuildLoadsManyRows) {
    std::vector<StatisticRow> rows;
    std::map<std::string, StatisticRow> table;
    for (int i = 0; i < 2500; ++i) {
        // 7919 leaves 19 when divided by 100, so the values run 0, 19, 38 and so on through all
        // hundred before repeating. Each value is shared by 25 rows, which the seq must order.
        StatisticRow row{"P" + std::to_string(i), "Kill", (i * 7919) % 100, i + 1};
        rows.push_back(row);
        table[row.playerId] = row;
    }
    auto index = Index();
    index->Rebuild(rows);
    ExpectSameRows(index->Range(0, 2500), Sorted(table), "after rebuild");
}

// A statistic reset leaves the store with no rows: a rebuild from them must leave no one ranked.
TEST_P(RankIndexContract, RebuildFromNoRowsEmptiesTheIndex) {
    auto index = Index();
    index->Update("a", 5, 1);
    index->Update("b", 7, 2);
    index->Rebuild({});
    EXPECT_EQ(index->Size(), 0);
    EXPECT_FALSE(index->Rank("a").has_value());
    EXPECT_TRUE(index->Range(0, 10).empty());
}

// The last argument names each instance after its Kind, so the names may hold only characters that
// GoogleTest allows in a test name.
INSTANTIATE_TEST_SUITE_P(Indexes, RankIndexContract, ::testing::Values(Kind{"Memory", false}, Kind{"Redis", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Redis only ----

class RedisRankIndexTest : public RankIndexContract {
protected:
    // Does not call the base SetUp, because GetParam() may not be used in a TEST_F test. Setting
    // redis_ is enough for Index() to return Redis indexes.
    void SetUp() override {
        if (auto why = ScratchRedis::Missing()) GTEST_SKIP() << "Redis not tested: " << *why;
        redis_ = std::make_unique<ScratchRedis>();
    }
};

TEST_F(RedisRankIndexTest, ServerProcessesUpdatingAtOnceAgreeOnOneOrder) {
    // Two processes' indexes of one statistic, each written by two threads, with updates of the
    // same players crossing each other.
    auto first = Index();
    auto second = Index();
    std::vector<std::map<std::string, StatisticRow>> tables(4);
    {
        // The jthreads join when this vector goes out of scope, so the tables are complete before
        // they are merged below.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                RankIndex& index = t % 2 ? *second : *first;
                std::mt19937 random(t);
                for (int i = 0; i < 1000; ++i) {
                    const std::string player = "P" + std::to_string(random() % 100);
                    // Thread 0 uses 1, 5, 9 and thread 3 uses 4, 8, 12, so no two updates tie on
                    // seq.
                    const std::int64_t seq = i * 4 + t + 1; // unique across threads, rising in each
                    const std::int64_t value = random() % 20;
                    index.Update(player, value, seq);
                    // Each thread writes only its own map, so no lock is needed. Its seqs rise, so
                    // the last row it writes for a player is its newest.
                    tables[t][player] = {player, "Kill", value, seq};
                }
            });
    }
    // Each player ends at the update with the newest seq, whichever thread made it.
    std::map<std::string, StatisticRow> table;
    for (const auto& t : tables)
        for (const auto& [player, row] : t)
            if (!table.count(player) || table[player].seq < row.seq) table[player] = row;
    ExpectSameRows(first->Range(0, 1000), Sorted(table), "as the first sees it");
    ExpectSameRows(second->Range(0, 1000), Sorted(table), "as the second sees it");
}

TEST_F(RedisRankIndexTest, RebuildReplacesOldEntriesButKeepsThoseWrittenAfterTheRowsWereRead) {
    auto running = Index();
    running->Update("stale", 50, 3);  // left from before: not in the store any more
    running->Update("moved", 1, 2);   // the store holds a newer value
    running->Update("fresh", 40, 20); // written by another process after the rows were read

    auto starting = Index();
    // "moved" takes 30 because seq 5 is newer than 2, "fresh" keeps 40 because 20 is newer than 6,
    // and "stale" goes as no row names it. "kept" comes before "moved" at 30 by its earlier seq.
    starting->Rebuild({{"moved", "Kill", 30, 5}, {"kept", "Kill", 30, 4}, {"fresh", "Kill", 10, 6}});
    ExpectSameRows(running->Range(0, 10), {{0, "fresh", 40}, {1, "kept", 30}, {2, "moved", 30}}, "rebuilt");
}

TEST(RedisRankIndex, BadOrUnreachableAddressesSayWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://localhost:6379", "unknown scheme"},
        {"redis://localhost:port", "bad port"},
        {"redis://:secret@localhost:6379", "passwords"},
        {"redis+unix://relative/r.sock", "absolute"},
        {"redis+unix:///nonexistent-folder/r.sock", "/nonexistent-folder/r.sock"},
    };
    // The constructor itself must throw, so a wrong address shows up at start and not at the first
    // update. The last address is well formed but has no socket behind it, and its error must name
    // the path.
    for (const auto& [url, why] : cases) {
        try {
            RedisRankIndex index(url, "Kill");
            ADD_FAILURE() << url << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << url << ": " << e.what();
        }
    }
}

} // namespace
