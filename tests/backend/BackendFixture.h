#pragma once

#include "backend/Service.h"
#include "support/TempFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <mutex>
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

// A real back-end service on a loopback port with its SQLite file in a fresh folder, a clock the
// test moves by hand and every log line kept.
class BackendFixture {
public:
    // Limits loose enough for the bulk tests unless a test gives its own settings.
    static nlohmann::json LooseLimits() {
        return {{"addressRate", {{"rate", 1e6}, {"burst", 1e6}}}, {"playerRate", {{"rate", 1e6}, {"burst", 1e6}}}};
    }

    explicit BackendFixture(const nlohmann::json& settings = LooseLimits()) {
        folder.WriteJson("settings.json", settings);
        Start((folder / "settings.json").string());
    }
    BackendFixture(const BackendFixture&) = delete;
    BackendFixture& operator=(const BackendFixture&) = delete;

    std::string StorePath() const { return (folder / "store.sqlite").string(); }

    void Start(const std::string& settings = "") {
        backend::ServiceOptions options;
        options.store = "sqlite:" + StorePath();
        options.data = folder.root().string();
        options.settings = settings;
        options.geoip = geoip;
        options.trustedProxies = trustedProxies;
        options.clock = [this] { return now.load(); };
        options.log = [this](const std::string& line) {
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

    std::vector<std::string> LogLines() {
        const std::lock_guard lock(logMutex);
        return log;
    }

    static constexpr const char* kKills = "GlobalKillLeaderboard_MaxNum";
    static constexpr const char* kHeadShots = "GlobalHeadShotLeaderboard_MaxNum";

    TempFolder folder;
    std::atomic<std::int64_t> now{1'700'000'000};
    std::string geoip; // for the next Start
    std::vector<std::string> trustedProxies;
    std::unique_ptr<backend::Service> service;
    int port = 0;

private:
    std::mutex logMutex;
    std::vector<std::string> log;
};

} // namespace testing_support
