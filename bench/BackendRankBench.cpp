// A player's rank and the rows around them at 10k, 100k and 1M players: the in-memory index, the
// Redis index, and the rank query the SQLite and PostgreSQL stores would answer from their own
// tables and rank index (a count over the index: it grows with the position). Redis's own
// ZREVRANK on a plain sorted set of the same players is measured in the same run as the reference.
// PostgreSQL and Redis run as scratch servers on Unix sockets, started by the benchmark.
//
//   ./build/bench/longshot_bench --benchmark_filter=Rank --benchmark_min_time=0.05

#include <benchmark/benchmark.h>
#include <hiredis/hiredis.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <random>

#include "backend/ranks/MemoryRankIndex.h"
#include "backend/ranks/RedisRankIndex.h"
#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"
#include "backend/store/Store.h"
#include "backend/support/ScratchServers.h"

namespace {

using namespace backend;
using testing_support::ScratchPostgres;
using testing_support::ScratchRedis;

constexpr std::int64_t kAroundRows = 10;

// Player i of n: "P<i>", a value with about ten players on each, seq i.
std::int64_t ValueOf(std::int64_t i) { return (i * 7919) % 100003; }
std::string PlayerOf(std::int64_t i) { return "P" + std::to_string(i); }

std::vector<StatisticRow> Rows(std::int64_t n) {
    std::vector<StatisticRow> rows;
    rows.reserve(n);
    for (std::int64_t i = 1; i <= n; ++i) rows.push_back({PlayerOf(i), "Kill", ValueOf(i), i});
    return rows;
}

// Players asked for, spread over the whole board; the same for every engine.
struct Players {
    std::vector<std::string> ids;
    size_t next = 0;
    explicit Players(std::int64_t n) {
        std::mt19937_64 random(7);
        for (int k = 0; k < 4096; ++k) ids.push_back(PlayerOf(1 + static_cast<std::int64_t>(random() % n)));
    }
    const std::string& Next() { return ids[next++ % ids.size()]; }
};

// Built once per size and kept for the run: filling 1M players takes seconds.
template <typename T>
T& Cached(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<T>> built;
    auto& slot = built[n];
    if (!slot) slot = std::make_unique<T>(n);
    return *slot;
}

ScratchRedis& TheRedis() {
    static ScratchRedis redis;
    return redis;
}

ScratchRedis* SharedRedis(benchmark::State& state) {
    if (auto why = ScratchRedis::Missing()) {
        state.SkipWithError(why->c_str());
        return nullptr;
    }
    return &TheRedis();
}

ScratchPostgres* SharedPostgres(benchmark::State& state) {
    if (auto why = ScratchPostgres::Missing()) {
        state.SkipWithError(why->c_str());
        return nullptr;
    }
    return &ScratchPostgres::Shared();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
}

// ---- In memory ----

struct MemoryBoard {
    MemoryRankIndex index;
    explicit MemoryBoard(std::int64_t n) { index.Rebuild(Rows(n)); }
};

void BM_RankMemory(benchmark::State& state) {
    auto& board = Cached<MemoryBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.index.Rank(players.Next()));
}
BENCHMARK(BM_RankMemory)->Apply(Sizes);

void BM_RankAroundMemory(benchmark::State& state) {
    auto& board = Cached<MemoryBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.index.Around(players.Next(), kAroundRows));
}
BENCHMARK(BM_RankAroundMemory)->Apply(Sizes);

// ---- Redis ----

// The index under its own statistic name per size, and a plain sorted set of the same players
// (member = player, score = value) for Redis's own ZREVRANK.
struct RedisBoard {
    std::unique_ptr<RedisRankIndex> index;
    std::string plainKey;
    std::unique_ptr<redisContext, decltype(&redisFree)> plain{nullptr, &redisFree};
    explicit RedisBoard(std::int64_t n) {
        ScratchRedis& redis = TheRedis();
        index = std::make_unique<RedisRankIndex>(redis.Url(), "Kill" + std::to_string(n));
        index->Rebuild(Rows(n));
        plain.reset(redisConnectUnix(redis.Socket().c_str()));
        plainKey = "plain" + std::to_string(n);
        for (std::int64_t i = 1; i <= n; i += 1000) {
            std::vector<std::string> args{"ZADD", plainKey};
            for (std::int64_t j = i; j < i + 1000 && j <= n; ++j) {
                args.push_back(std::to_string(ValueOf(j)));
                args.push_back(PlayerOf(j));
            }
            Command(args);
        }
    }
    void Command(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        freeReplyObject(redisCommandArgv(plain.get(), static_cast<int>(argv.size()), argv.data(), lengths.data()));
    }
};

void BM_RankRedisIndex(benchmark::State& state) {
    if (!SharedRedis(state)) return;
    auto& board = Cached<RedisBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.index->Rank(players.Next()));
}
BENCHMARK(BM_RankRedisIndex)->Apply(Sizes);

void BM_RankAroundRedisIndex(benchmark::State& state) {
    if (!SharedRedis(state)) return;
    auto& board = Cached<RedisBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.index->Around(players.Next(), kAroundRows));
}
BENCHMARK(BM_RankAroundRedisIndex)->Apply(Sizes);

// The reference: one ZREVRANK round trip on a plain sorted set.
void BM_RankRedisZrevrank(benchmark::State& state) {
    if (!SharedRedis(state)) return;
    auto& board = Cached<RedisBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) board.Command({"ZREVRANK", board.plainKey, players.Next()});
}
BENCHMARK(BM_RankRedisZrevrank)->Apply(Sizes);

// ---- The stores' tables ----

// Counts the players ahead: higher value, or equal value and earlier seq. Both stores keep an
// index on (name, value DESC, seq), which this walks.
const char* const kRankSql =
    "SELECT COUNT(*) FROM statistics s, (SELECT value, seq FROM statistics WHERE name = 'Kill' AND player_id = $1) me "
    "WHERE s.name = 'Kill' AND (s.value > me.value OR (s.value = me.value AND s.seq < me.seq))";
const char* const kRowsSql =
    "SELECT player_id, value FROM statistics WHERE name = 'Kill' ORDER BY value DESC, seq LIMIT $2 OFFSET $1";

struct SqliteBoard {
    testing_support::TempFolder folder;
    sqlite3* db = nullptr;
    sqlite3_stmt* rank = nullptr;
    sqlite3_stmt* rows = nullptr;
    explicit SqliteBoard(std::int64_t n) {
        const auto path = (folder / "store.db").string();
        SqliteStore{path}; // makes the store's own tables and indexes
        sqlite3_open(path.c_str(), &db);
        const std::string fill = "WITH RECURSIVE i(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM i WHERE x < " +
                                 std::to_string(n) +
                                 ") INSERT INTO statistics (name, player_id, value, seq) "
                                 "SELECT 'Kill', 'P' || x, (x * 7919) % 100003, x FROM i";
        sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, kRankSql, -1, &rank, nullptr);
        sqlite3_prepare_v2(db, kRowsSql, -1, &rows, nullptr);
    }
    ~SqliteBoard() {
        sqlite3_finalize(rank);
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }
    std::int64_t Rank(const std::string& player) {
        sqlite3_bind_text(rank, 1, player.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(rank);
        const std::int64_t r = sqlite3_column_int64(rank, 0);
        sqlite3_reset(rank);
        return r;
    }
    std::int64_t Around(const std::string& player, std::int64_t n) {
        // SQLite numbers "$N" parameters in the order they appear: bind them by name.
        sqlite3_bind_int64(rows, sqlite3_bind_parameter_index(rows, "$1"), AroundStart(Rank(player), n, kAroundRows));
        sqlite3_bind_int64(rows, sqlite3_bind_parameter_index(rows, "$2"), kAroundRows);
        std::int64_t count = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) ++count;
        sqlite3_reset(rows);
        return count;
    }
};

void BM_RankSqliteQuery(benchmark::State& state) {
    auto& board = Cached<SqliteBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.Rank(players.Next()));
}
BENCHMARK(BM_RankSqliteQuery)->Apply(Sizes);

void BM_RankAroundSqliteQuery(benchmark::State& state) {
    auto& board = Cached<SqliteBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.Around(players.Next(), state.range(0)));
}
BENCHMARK(BM_RankAroundSqliteQuery)->Apply(Sizes);

struct PostgresBoard {
    std::unique_ptr<pqxx::connection> db;
    explicit PostgresBoard(std::int64_t n) {
        const std::string url = ScratchPostgres::Shared().NewDatabase();
        PostgresStore{url}; // makes the store's own tables and indexes
        db = std::make_unique<pqxx::connection>(url);
        pqxx::work w(*db);
        w.exec_params("INSERT INTO players (player_id, custom_id, created) "
                      "SELECT 'P' || x, convert_to('c' || x, 'UTF8'), 0 FROM generate_series(1, $1::bigint) x",
                      n);
        w.exec_params("INSERT INTO statistics (name, player_id, value, seq) "
                      "SELECT 'Kill', 'P' || x, (x * 7919) % 100003, x FROM generate_series(1, $1::bigint) x",
                      n);
        w.commit();
        pqxx::nontransaction(*db).exec("VACUUM ANALYZE statistics");
        db->prepare("rank", kRankSql);
        db->prepare("rows", kRowsSql);
    }
    std::int64_t Rank(const std::string& player) {
        pqxx::nontransaction w(*db);
        return w.exec_prepared1("rank", player)[0].as<std::int64_t>();
    }
    std::int64_t Around(const std::string& player, std::int64_t n) {
        const std::int64_t start = AroundStart(Rank(player), n, kAroundRows);
        pqxx::nontransaction w(*db);
        return static_cast<std::int64_t>(w.exec_prepared("rows", start, kAroundRows).size());
    }
};

void BM_RankPostgresQuery(benchmark::State& state) {
    if (!SharedPostgres(state)) return;
    auto& board = Cached<PostgresBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.Rank(players.Next()));
}
BENCHMARK(BM_RankPostgresQuery)->Apply(Sizes);

void BM_RankAroundPostgresQuery(benchmark::State& state) {
    if (!SharedPostgres(state)) return;
    auto& board = Cached<PostgresBoard>(state.range(0));
    Players players(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.Around(players.Next(), state.range(0)));
}
BENCHMARK(BM_RankAroundPostgresQuery)->Apply(Sizes);

} // namespace
