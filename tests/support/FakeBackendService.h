#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources/Texture.h"
#include "support/TestHttpServer.h"

namespace testing_support {

inline constexpr const char* kPlayer = "PLAYER01";
inline constexpr const char* kTicket = "TICKET-5ecret-0123456789abcdef";
inline constexpr const char* kHeadShot = "GlobalHeadShotLeaderboard_MaxNum";
inline constexpr const char* kKill = "GlobalKillLeaderboard_MaxNum";

// The back-end service's side of its contract, just enough of it for the game's tests: one player,
// fixed answers, and a record of what the game sent. It listens on a free loopback port.
class FakeService {
public:
    struct Call {
        std::string method, path, body, authorization, language;
    };

    FakeService() {
        auto& s = http.server;
        s.Post("/v1/login", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            Answer(res, {{"playerId", kPlayer}, {"sessionTicket", kTicket}, {"newlyCreated", true}});
        });
        s.Get(R"(/v1/players/([^/]+)/profile)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            std::lock_guard lock(mutex);
            Answer(res, {{"playerId", req.matches[1].str()},
                         {"displayName", profileName ? nlohmann::json(*profileName) : nlohmann::json()},
                         {"created", "2024-05-01T10:00:00Z"},
                         {"avatarUrl", ""},
                         {"locations", nlohmann::json::array({{{"countryCode", "JP"}}})}});
        });
        s.Put(R"(/v1/players/([^/]+)/display-name)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            Answer(res, {{"displayName", nlohmann::json::parse(req.body)["displayName"]}});
        });
        s.Put(R"(/v1/players/([^/]+)/(statistics|data))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            Answer(res, req.matches[2] == "data" ? nlohmann::json{{"dataVersion", 1}} : nlohmann::json::object());
        });
        s.Get(R"(/v1/players/([^/]+)/data)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            Answer(res, {{"data", {{"CSPlayerData", {{"value", "{}"}, {"permission", "public"}}}}}});
        });
        s.Get("/v1/title-data", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            Answer(res, {{"data", {{"CommonPromotionMessages", "[]"}}}});
        });
        s.Get(R"(/v1/leaderboards/([^/]+)/around/([^/]+))", [this](const httplib::Request& req,
                                                                   httplib::Response& res) {
            if (!Authorised(req, res)) return;
            const int position = req.matches[1] == kHeadShot ? 4 : 9;
            Answer(res,
                   {{"rows", nlohmann::json::array({{{"position", position}, {"playerId", kPlayer}, {"value", 7}}})}});
        });
        s.Get(R"(/v1/leaderboards/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            std::lock_guard lock(mutex);
            Answer(res, {{"rows", board}});
        });
        s.Get("/avatar.png", [](const httplib::Request&, httplib::Response& res) {
            const std::vector<std::uint8_t> png = platform::Texture(2, 2, "face").EncodePng();
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        http.Start();
    }

    std::vector<Call> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::vector<Call> CallsTo(const std::string& path) {
        std::vector<Call> out;
        for (const Call& c : Calls())
            if (c.path == path) out.push_back(c);
        return out;
    }
    void SetProfileName(std::optional<std::string> name) {
        std::lock_guard lock(mutex);
        profileName = std::move(name);
    }
    void SetBoard(nlohmann::json rows) {
        std::lock_guard lock(mutex);
        board = std::move(rows);
    }

    testing_support::TestHttpServer http;

private:
    void Note(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        calls.push_back({req.method, req.path, req.body, req.get_header_value("Authorization"),
                         req.get_header_value("Accept-Language")});
    }
    bool Authorised(const httplib::Request& req, httplib::Response& res) {
        Note(req);
        if (req.get_header_value("Authorization") == std::string("Bearer ") + kTicket) return true;
        res.status = 401;
        Answer(res, {{"error", {{"code", "Unauthorized"}, {"message", "no or bad ticket"}}}});
        return false;
    }
    static void Answer(httplib::Response& res, const nlohmann::json& body) {
        res.set_content(body.dump(), "application/json");
    }

    std::mutex mutex;
    std::vector<Call> calls;
    std::optional<std::string> profileName;
    nlohmann::json board = nlohmann::json::array();
};

} // namespace testing_support
