// Requests per second the back-end service answers over real HTTP on loopback: logins, statistic
// posts and leaderboard reads (the top 100 rows, and the player's own row), from 1, 4 and 16
// clients at once, each a thread with its own kept-alive connection. The service runs in-process
// with its built-in settings but the rate limits and 16 workers (a kept-alive connection holds its
// worker between requests, so a client beyond the workers would wait for another's), on SQLite with the in-memory ranks
// and on PostgreSQL with Redis ranks (scratch servers on Unix sockets, started by the benchmark), over 10,000 players
// who each have both statistics.
//
//   ./build/bench/longshot_bench --benchmark_filter=Service --benchmark_min_time=2

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <thread>

#include "backend/BackendFixture.h"

namespace {

using nlohmann::json;
using testing_support::BackendEngines;
using testing_support::BackendFixture;

constexpr int kPlayers = 10'000;
constexpr int kPlayersPerClient = 16; // the players one client posts for, in turn
constexpr int kSeedClients = 8;
constexpr int kWorkers = 16; // one for each client of the largest run

nlohmann::json Settings() {
    json settings = BackendFixture::LooseLimits();
    settings["workers"] = kWorkers;
    return settings;
}

std::string CustomIdOf(int i) { return "bench-device-" + std::to_string(i); }

// A client of the service: one kept-alive connection.
class Client {
public:
    explicit Client(int port) : http_("127.0.0.1", port) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
        http_.set_read_timeout(30, 0);
    }
    // The answer's body when the status is 200, else nothing.
    std::optional<std::string> Send(const std::string& method, const std::string& path, const std::string& ticket,
                                    const std::string& body = "") {
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
        const auto result = method == "GET"    ? http_.Get(path.c_str(), headers)
                            : method == "POST" ? http_.Post(path.c_str(), headers, body, "application/json")
                                               : http_.Put(path.c_str(), headers, body, "application/json");
        if (!result || result->status != 200) {
            lastError_ =
                result ? std::to_string(result->status) + " " + result->body : httplib::to_string(result.error());
            return std::nullopt;
        }
        return result->body;
    }
    // What the last refused request got.
    const std::string& LastError() const { return lastError_; }
    std::optional<testing_support::Player> Login(const std::string& customId) {
        const auto body = Send("POST", "/v1/login", "", json{{"customId", customId}, {"create", true}}.dump());
        if (!body) return std::nullopt;
        const json answer = json::parse(*body);
        return testing_support::Player{answer["playerId"], answer["sessionTicket"]};
    }
    std::string StatisticsPath(const testing_support::Player& player) const {
        return "/v1/players/" + player.id + "/statistics";
    }
    static std::string StatisticBody(const char* name, std::int64_t value) {
        return json{{"statistics", {{{"name", name}, {"value", value}}}}}.dump();
    }

private:
    httplib::Client http_;
    std::string lastError_;
};

// One service per pair of engines for the whole run, seeded through the API: every player logs in
// and posts both statistics (values spread with many ties, as real totals are).
struct SeededService {
    BackendFixture fixture;
    std::vector<std::int64_t> kills; // each player's last posted total, by index

    explicit SeededService(BackendEngines engines) : fixture(engines, Settings(), false), kills(kPlayers) {
        std::atomic<bool> failed{false};
        {
            std::vector<std::jthread> seeders;
            for (int s = 0; s < kSeedClients; ++s)
                seeders.emplace_back([&, s] {
                    Client client(fixture.port);
                    std::mt19937 random(s);
                    for (int i = s; i < kPlayers && !failed; i += kSeedClients) {
                        const auto player = client.Login(CustomIdOf(i));
                        kills[i] = random() % 5000;
                        const bool posted =
                            player &&
                            client.Send("PUT", client.StatisticsPath(*player), player->ticket,
                                        Client::StatisticBody(BackendFixture::kKills, kills[i])) &&
                            client.Send("PUT", client.StatisticsPath(*player), player->ticket,
                                        Client::StatisticBody(BackendFixture::kHeadShots, random() % 2000));
                        if (!posted) failed = true;
                    }
                });
        }
        if (failed) throw std::runtime_error("seeding the service failed");
    }
};

// The seeded service of the engines, made by the first thread that asks; nothing when the engines'
// servers are not installed here (the benchmark is skipped with the reason).
SeededService* Service(benchmark::State& state, BackendEngines engines) {
    if (auto why = testing_support::MissingEngines(engines)) {
        state.SkipWithError((std::string(testing_support::EnginesName(engines)) + " not measured: " + *why).c_str());
        return nullptr;
    }
    if (engines == BackendEngines::SqliteMemory) {
        static SeededService sqlite(engines);
        return &sqlite;
    }
    static SeededService postgres(engines);
    return &postgres;
}

void Clients(benchmark::internal::Benchmark* b) { b->Threads(1)->Threads(4)->Threads(16)->UseRealTime(); }

void Fail(benchmark::State& state, const Client& client, const std::string& what) {
    state.SkipWithError((what + ": " + client.LastError()).c_str());
}

// A returning player logs in (the game's login: "create when absent" with a known device id).
void BM_ServiceLogin(benchmark::State& state, BackendEngines engines) {
    SeededService* service = Service(state, engines);
    if (!service) return;
    Client client(service->fixture.port);
    int next = state.thread_index();
    for (auto _ : state) {
        if (!client.Login(CustomIdOf(next % kPlayers))) {
            Fail(state, client, "a login failed");
            break;
        }
        next += state.threads();
    }
    state.SetItemsProcessed(state.iterations());
}

// Players post a higher kill total, which moves them up the board.
void BM_ServiceStatisticPost(benchmark::State& state, BackendEngines engines) {
    SeededService* service = Service(state, engines);
    if (!service) return;
    Client client(service->fixture.port);
    // The client's own players, so no two clients post for the same one.
    std::vector<std::pair<int, testing_support::Player>> players;
    for (int k = 0; k < kPlayersPerClient; ++k) {
        const int index = state.thread_index() * kPlayersPerClient + k;
        const auto player = client.Login(CustomIdOf(index));
        if (!player) return Fail(state, client, "a login failed");
        players.emplace_back(index, *player);
    }
    size_t turn = 0;
    for (auto _ : state) {
        const auto& [index, player] = players[turn++ % players.size()];
        service->kills[index] += 1 + static_cast<std::int64_t>(turn % 3);
        if (!client.Send("PUT", client.StatisticsPath(player), player.ticket,
                         Client::StatisticBody(BackendFixture::kKills, service->kills[index]))) {
            Fail(state, client, "a statistic post failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// What the leaderboard screen reads: the first 100 rows with their profiles, or the player's own row.
void LeaderboardReads(benchmark::State& state, BackendEngines engines, bool ownRow) {
    SeededService* service = Service(state, engines);
    if (!service) return;
    Client client(service->fixture.port);
    const auto player = client.Login(CustomIdOf(state.thread_index() * 97));
    if (!player) return Fail(state, client, "a login failed");
    const std::string board = std::string("/v1/leaderboards/") + BackendFixture::kKills;
    const std::string path = ownRow ? board + "/around/" + player->id + "?max=1" : board + "?start=0&max=100";
    for (auto _ : state) {
        if (!client.Send("GET", path, player->ticket)) {
            Fail(state, client, "a leaderboard read failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ServiceLeaderboardTop100(benchmark::State& state, BackendEngines engines) {
    LeaderboardReads(state, engines, false);
}
void BM_ServiceLeaderboardOwnRow(benchmark::State& state, BackendEngines engines) {
    LeaderboardReads(state, engines, true);
}

BENCHMARK_CAPTURE(BM_ServiceLogin, SqliteMemory, BackendEngines::SqliteMemory)->Apply(Clients);
BENCHMARK_CAPTURE(BM_ServiceLogin, PostgresRedis, BackendEngines::PostgresRedis)->Apply(Clients);
BENCHMARK_CAPTURE(BM_ServiceStatisticPost, SqliteMemory, BackendEngines::SqliteMemory)->Apply(Clients);
BENCHMARK_CAPTURE(BM_ServiceStatisticPost, PostgresRedis, BackendEngines::PostgresRedis)->Apply(Clients);
BENCHMARK_CAPTURE(BM_ServiceLeaderboardTop100, SqliteMemory, BackendEngines::SqliteMemory)->Apply(Clients);
BENCHMARK_CAPTURE(BM_ServiceLeaderboardTop100, PostgresRedis, BackendEngines::PostgresRedis)->Apply(Clients);
BENCHMARK_CAPTURE(BM_ServiceLeaderboardOwnRow, SqliteMemory, BackendEngines::SqliteMemory)->Apply(Clients);
BENCHMARK_CAPTURE(BM_ServiceLeaderboardOwnRow, PostgresRedis, BackendEngines::PostgresRedis)->Apply(Clients);

} // namespace
