#pragma once

#include "backend/Service.h"
#include "backend/support/ScratchServers.h"
#include "support/TempFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// An answer of the service: status, parsed body (null when not JSON) and headers.
struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string text;
    httplib::Headers headers;
    std::string ErrorCode() const {
        return body.is_object() && body.contains("error") ? body["error"].value("code", "") : "";
    }
};

// A player signed in to the service: their id and session ticket.
struct Player {
    std::string id;
    std::string ticket;
};

// The engines a service runs on: SQLite with the in-memory rank index (the embedded default and
// a single server), or PostgreSQL with Redis ranks (a studio's server of several processes).
enum class BackendEngines { SqliteMemory, PostgresRedis };

inline const char* EnginesName(BackendEngines engines) {
    return engines == BackendEngines::SqliteMemory ? "SqliteMemory" : "PostgresRedis";
}
inline void PrintTo(BackendEngines engines, std::ostream* out) { *out << EnginesName(engines); }

// Why the engines cannot run on this machine (their server programs are not installed), or nothing.
inline std::optional<std::string> MissingEngines(BackendEngines engines) {
    if (engines == BackendEngines::SqliteMemory) return std::nullopt;
    if (auto why = ScratchPostgres::Missing()) return why;
    return ScratchRedis::Missing();
}

// A real back-end service on a loopback port with its files in a fresh folder, a clock the test
// moves by hand and every log line kept. On PostgresRedis the store is a new database of the
// process's scratch PostgreSQL cluster and the ranks live on a scratch Redis of its own.
class BackendFixture {
public:
    // Limits loose enough for the bulk tests unless a test gives its own settings.
    static nlohmann::json LooseLimits() {
        return {{"addressRate", {{"rate", 1e6}, {"burst", 1e6}}}, {"playerRate", {{"rate", 1e6}, {"burst", 1e6}}}};
    }

    // keepLog false drops the log lines (a benchmark's millions of requests).
    explicit BackendFixture(BackendEngines engines = BackendEngines::SqliteMemory,
                            const nlohmann::json& settings = LooseLimits(), bool keepLog = true)
        : engines(engines), keepLog_(keepLog) {
        if (engines == BackendEngines::PostgresRedis) {
            storeUrl_ = ScratchPostgres::Shared().NewDatabase();
            redis_ = std::make_unique<ScratchRedis>();
        } else {
            storeUrl_ = "sqlite:" + (folder / "store.sqlite").string();
        }
        folder.WriteJson("settings.json", settings);
        Start((folder / "settings.json").string());
    }
    ~BackendFixture() { service.reset(); } // before its Redis goes
    BackendFixture(const BackendFixture&) = delete;
    BackendFixture& operator=(const BackendFixture&) = delete;

    // The store's address, as the service and the admin commands take it.
    const std::string& StoreUrl() const { return storeUrl_; }
    std::string RanksUrl() const { return redis_ ? redis_->Url() : "memory"; }

    void Start(const std::string& settings = "") {
        backend::ServiceOptions options;
        options.store = storeUrl_;
        options.ranks = RanksUrl();
        options.data = folder.root().string();
        options.settings = settings;
        options.geoip = geoip;
        options.trustedProxies = trustedProxies;
        options.clock = [this] { return now.load(); };
        options.log = [this](const std::string& line) {
            if (!keepLog_) return;
            const std::lock_guard lock(logMutex);
            log.push_back(line);
        };
        service = std::make_unique<backend::Service>(options);
        port = service->Start();
    }
    void Restart(const std::string& settings = "") {
        service.reset();
        Start(settings);
    }

    Answer Send(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                const std::string& ticket = "", httplib::Headers headers = {}) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(10, 0);
        client.set_tcp_nodelay(true);
        if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
        const std::string text = body.is_null()     ? std::string()
                                 : body.is_string() ? body.get<std::string>()
                                                    : body.dump();
        httplib::Result result = method == "GET"    ? client.Get(path.c_str(), headers)
                                 : method == "POST" ? client.Post(path.c_str(), headers, text, "application/json")
                                                    : client.Put(path.c_str(), headers, text, "application/json");
        Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        answer.text = result->body;
        answer.headers = result->headers;
        answer.body = nlohmann::json::parse(result->body, nullptr, false);
        if (answer.body.is_discarded()) answer.body = nullptr;
        return answer;
    }

    Player Login(const std::string& customId, httplib::Headers headers = {}) {
        const Answer answer =
            Send("POST", "/v1/login", {{"customId", customId}, {"create", true}}, "", std::move(headers));
        if (answer.status != 200) throw std::runtime_error("login failed: " + answer.text);
        return {answer.body["playerId"], answer.body["sessionTicket"]};
    }

    Answer PostStatistic(const Player& player, const std::string& name, const nlohmann::json& value) {
        return Send("PUT", "/v1/players/" + player.id + "/statistics",
                    {{"statistics", {{{"name", name}, {"value", value}}}}}, player.ticket);
    }

    // Everything the store holds, as bytes: SQLite's files, or PostgreSQL's every row as text. Stop
    // the service first so that every write is in.
    std::string StoreContents() const {
        if (engines == BackendEngines::SqliteMemory)
            return ReadBytes(folder / "store.sqlite") + ReadBytes(folder / "store.sqlite-wal");
        pqxx::connection connection(storeUrl_);
        pqxx::nontransaction work(connection);
        std::string contents;
        for (const auto& table :
             work.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'"))
            for (const auto& row : work.exec("SELECT t::text FROM " + work.quote_name(table[0].c_str()) + " t"))
                contents += std::string(row[0].c_str()) + "\n";
        return contents;
    }

    std::vector<std::string> LogLines() {
        const std::lock_guard lock(logMutex);
        return log;
    }

    static constexpr const char* kKills = "GlobalKillLeaderboard_MaxNum";
    static constexpr const char* kHeadShots = "GlobalHeadShotLeaderboard_MaxNum";

    const BackendEngines engines;
    TempFolder folder;
    std::atomic<std::int64_t> now{1'700'000'000};
    std::string geoip; // for the next Start
    std::vector<std::string> trustedProxies;
    std::unique_ptr<backend::Service> service;
    int port = 0;

private:
    const bool keepLog_;
    std::string storeUrl_;
    std::unique_ptr<ScratchRedis> redis_;
    std::mutex logMutex;
    std::vector<std::string> log;
};

} // namespace testing_support
