#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace backend {

struct ServiceOptions {
    std::string listen = "127.0.0.1:0";          // HOST:PORT; port 0 picks a free one
    std::string store;                           // "sqlite:PATH" | "postgresql://..."; empty: SQLite in the data folder
    std::string ranks = "memory";                // "memory" | "redis://HOST:PORT"
    std::string content;                         // content folder; empty: the data folder + "/content"
    std::string settings;                        // settings file; empty: built-in limits
    std::string data;                            // data folder; empty: the SQLite file's folder, else the user's
    std::string geoip;                           // country database file; empty: none (Accept-Language decides)
    std::vector<std::string> trustedProxies;     // peers whose X-Forwarded-For names the client
    std::function<std::int64_t()> clock;         // seconds since the epoch; empty: the system clock
    std::function<void(const std::string&)> log; // one line per call; empty: standard error
};

// The back-end service on a real HTTP port: the game starts it in-process on loopback, and
// longshot-server runs it as a server. Requests are answered on a pool of worker threads.
class Service {
public:
    explicit Service(ServiceOptions options);
    ~Service(); // stops
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Opens the store, rebuilds the rank indexes and starts listening; returns the bound port.
    // Throws std::runtime_error with a clear message (bad option, store that cannot open, port taken).
    int Start();
    // Stops listening, answers the requests in flight and closes the store. Safe to call twice.
    void Stop();

private:
    struct Running;

    ServiceOptions _options;
    std::unique_ptr<Running> _running;
};

// The default data folder of a server: $XDG_DATA_HOME/longshot-server, else
// ~/.local/share/longshot-server.
std::string DefaultDataFolder();

} // namespace backend
