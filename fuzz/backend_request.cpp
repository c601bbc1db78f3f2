// The back-end's request handlers, called in process through the HTTP library's own request
// processing over a memory stream (no socket): the first byte picks a route, the rest is its
// JSON body, or for the two GET routes its query value. Every refusal is an error answer; a
// 500 (a handler that threw something it did not mean to) is a fault.
#include "FuzzSupport.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/ranks/MemoryRankIndex.h"
#include "backend/service/Api.h"
#include "backend/store/SqliteStore.h"
#include "platform/net/PercentEncode.h"

namespace {

// The server's request processing over any stream (it is protected: the library runs it on
// accepted sockets).
class InProcessServer : public httplib::Server {
public:
    std::string Process(const std::string& request) {
        httplib::detail::BufferStream stream;
        stream.write(request.data(), request.size());
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        return stream.get_buffer().substr(request.size());
    }
};

// One service: an in-memory store, its API on a server, one logged-in player.
struct Service {
    backend::SqliteStore store{":memory:"};
    std::unique_ptr<backend::Api> api;
    InProcessServer server;
    std::string player;
    std::string ticket;

    explicit Service(const std::filesystem::path& content) {
        backend::Settings settings;
        settings.playerRate = {1e12, 1e12}; // the limits would turn every input after the first few away
        settings.addressRate = {1e12, 1e12};
        api = std::make_unique<backend::Api>(backend::Api::Parts{
            store,
            [](const std::string&) { return std::make_unique<backend::MemoryRankIndex>(); },
            settings,
            "fuzz-signing-key",
            content,
            [] { return std::int64_t{1'700'000'000}; },
            [](const std::string&) {},
            nullptr,
            {},
        });
        api->Register(server);
        const std::string answer = Send("POST", "/v1/login", R"({"customId": "fuzz-player", "create": true})");
        const auto body = nlohmann::json::parse(answer.substr(answer.find("\r\n\r\n") + 4));
        player = body.at("playerId");
        ticket = body.at("sessionTicket");
    }

    std::string Send(const std::string& method, const std::string& target, const std::string& body) {
        std::string request = method + " " + target + " HTTP/1.1\r\nHost: localhost\r\n";
        if (!ticket.empty()) request += "Authorization: Bearer " + ticket + "\r\n";
        request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        return server.Process(request + body);
    }
};

std::unique_ptr<fuzz::ScratchFolder> scratch;
std::unique_ptr<Service> service;
int inputs = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::make_unique<fuzz::ScratchFolder>();
    service = std::make_unique<Service>(scratch->root());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    // Logins make accounts: a fresh service now and then keeps the store small.
    if (++inputs % 20000 == 0) service = std::make_unique<Service>(scratch->root());
    const std::string rest(fuzz::Bytes(bytes + 1, size - 1));
    const std::string me = "/v1/players/" + service->player;
    std::string answer;
    switch (bytes[0] % 6) {
    case 0:
        answer = service->Send("POST", "/v1/login", rest);
        break;
    case 1:
        answer = service->Send("PUT", me + "/display-name", rest);
        break;
    case 2:
        answer = service->Send("PUT", me + "/statistics", rest);
        break;
    case 3:
        answer = service->Send("PUT", me + "/data", rest);
        break;
    case 4:
        answer = service->Send("GET", "/v1/title-data?keys=" + platform::PercentEncode(rest), "");
        break;
    default:
        answer = service->Send(
            "GET", "/v1/leaderboards/GlobalKillLeaderboard_MaxNum?start=" + platform::PercentEncode(rest), "");
        break;
    }
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.rfind("HTTP/1.1 500", 0) == 0) {
        std::fprintf(stderr, "unexpected answer:\n%s\n", answer.c_str());
        std::abort();
    }
    return 0;
}
