/*
 * Brings the HTTP server up and down. Start works out the address, settings and folders, opens the
 * store, builds the Api over it, then binds the socket and gives the accept loop a thread of its
 * own. All of this gathers in a local Running that moves into _running only at the end, so a
 * failure during setup leaves the service not started. Stop ends the thread before freeing what it
 * uses.
 */
#include "backend/Service.h"

#include "backend/crypto/Crypto.h"
#include "backend/ranks/OpenRankIndex.h"
#include "backend/service/Api.h"
#include "backend/service/WorkerPool.h"
#include "backend/store/OpenStore.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

namespace backend {

namespace fs = std::filesystem;

namespace {

struct Endpoint {
    std::string host;
    int port = 0;
};

// The last colon splits host from port, so "[::]:8080" gives the host "::" once the brackets are
// gone. Without a colon the host stays empty and is refused; a malformed port becomes -1 and fails
// the same check. Port 0 passes and asks for any free port.
Endpoint ParseListen(const std::string& listen) {
    const auto colon = listen.rfind(':');
    Endpoint endpoint;
    if (colon != std::string::npos && colon > 0) {
        endpoint.host = listen.substr(0, colon);
        const std::string port = listen.substr(colon + 1);
        // Five digits at most keep std::stoi from overflowing; 99999 gets through here and is
        // refused by the range check below.
        if (!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos)
            endpoint.port = std::stoi(port);
        else
            endpoint.port = -1;
    }
    if (endpoint.host.size() > 2 && endpoint.host.front() == '[' && endpoint.host.back() == ']')
        endpoint.host = endpoint.host.substr(1, endpoint.host.size() - 2);
    if (endpoint.host.empty() || endpoint.port < 0 || endpoint.port > 65535)
        throw std::runtime_error("--listen " + listen + ": must be HOST:PORT with a port from 0 to 65535");
    return endpoint;
}

// The content-signing secret: read from the settings' file, or made once from the system's random
// source into the data folder (readable by its owner only). Never a value built into the program.
std::string LoadSigningKey(const Settings& settings, const fs::path& dataFolder) {
    const fs::path path = settings.contentSigningKeyFile.empty() ? dataFolder / "content-signing.key"
                                                                 : fs::path(settings.contentSigningKeyFile);
    if (!fs::exists(path)) {
        if (!settings.contentSigningKeyFile.empty())
            throw std::runtime_error("content signing key " + path.string() + ": no such file");
        // O_EXCL lets only one process create the file. Another that starts at the same moment
        // gets EEXIST and goes on to read the existing file instead of overwriting the key.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const std::string key = Hex(RandomBytes(32)) + "\n";
            const bool written =
                ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
            ::close(fd);
            if (!written) throw std::runtime_error("content signing key " + path.string() + ": cannot be written");
        } else if (errno != EEXIST) {
            throw std::runtime_error("content signing key " + path.string() + ": cannot be created");
        }
    }
    std::ifstream file(path);
    std::string key;
    // Only the first line counts, without its newline, so a key file named in the settings must
    // hold its key there.
    std::getline(file, key);
    if (key.size() < 32)
        throw std::runtime_error("content signing key " + path.string() + ": must hold at least 32 characters");
    return key;
}

std::int64_t SystemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// A variable set to an empty value counts as unset. With neither variable the folder is relative
// to the working directory.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/longshot-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/longshot-server";
    return "longshot-server-data";
}

// Members are destroyed in reverse order: the server goes before the api it calls, and the api
// before the store it refers to. The listener must be joined before that, since destroying a
// joinable std::thread terminates the process.
struct Service::Running {
    std::unique_ptr<Store> store;
    std::unique_ptr<Api> api;
    httplib::Server server;
    std::thread listener;
};

Service::Service(ServiceOptions options) : _options(std::move(options)) {
    if (!_options.clock) _options.clock = SystemClock;
    if (!_options.log) {
        // std::function needs a copyable callable and a mutex is not one, hence the shared_ptr.
        // Copies of the log share the one lock, so lines from different threads do not mix.
        _options.log = [mutex = std::make_shared<std::mutex>()](const std::string& line) {
            const std::lock_guard lock(*mutex);
            std::cerr << line << '\n';
        };
    }
}

Service::~Service() { Stop(); }

int Service::Start() {
    if (_running) throw std::runtime_error("the service is already started");
    const Endpoint endpoint = ParseListen(_options.listen);
    const Settings settings = Settings::Load(_options.settings);

    // An explicit data folder wins; otherwise a sqlite store's own folder is used, so that the
    // signing key and the content folder land beside the database by default.
    fs::path data = _options.data;
    if (data.empty())
        data = _options.store.starts_with("sqlite:") ? fs::absolute(_options.store.substr(7)).parent_path()
                                                     : fs::path(DefaultDataFolder());
    std::error_code error;
    fs::create_directories(data, error);
    if (error) throw std::runtime_error("data folder " + data.string() + ": " + error.message());
    const std::string storeUrl =
        _options.store.empty() ? "sqlite:" + (data / "longshot-server.sqlite").string() : _options.store;
    const fs::path content = _options.content.empty() ? data / "content" : fs::path(_options.content);

    std::shared_ptr<const CountryLookup> countries;
    if (!_options.geoip.empty()) countries = std::make_shared<CountryLookup>(_options.geoip);

    auto running = std::make_unique<Running>();
    running->store = OpenStore(storeUrl);
    // Parts holds a reference to the store, so the store is opened first and kept in the same
    // Running as the api.
    running->api = std::make_unique<Api>(Api::Parts{*running->store, OpenRankIndex(_options.ranks), settings,
                                                    LoadSigningKey(settings, data), content, _options.clock,
                                                    _options.log, countries, _options.trustedProxies});

    auto& server = running->server;
    // The server calls this later, when it starts to listen, so the two numbers are copied rather
    // than reached through settings, a local of this function.
    server.new_task_queue = [workers = settings.workers, queued = settings.queuedConnections] {
        return new WorkerPool(workers, queued); // the library takes ownership of the raw pointer
    };
    server.set_read_timeout(settings.readTimeoutSeconds, 0);
    server.set_write_timeout(settings.writeTimeoutSeconds, 0);
    // Headers and body leave in separate writes: without this each answer waits on a delayed ACK.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(100);
    server.set_payload_max_length(static_cast<std::size_t>(settings.maxBodyBytes));
    running->api->Register(server);
    // The library listens with a backlog of 5: a burst of new connections beyond it has its
    // handshakes dropped, to wait a second or more for a resend or fail. The socket it binds is
    // kept here so that its backlog can be raised once it listens.
    socket_t listening = INVALID_SOCKET;
    // Called during the bind below, while the local it writes to still exists.
    server.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket; // the last one tried is the one bound
    });

    // bind_to_any_port returns the port it picked but bind_to_port only says whether it worked, so
    // the second case is turned into the port or -1, and one check serves both.
    const int port = endpoint.port == 0 ? server.bind_to_any_port(endpoint.host)
                                        : (server.bind_to_port(endpoint.host, endpoint.port) ? endpoint.port : -1);
    if (port <= 0) throw std::runtime_error("--listen " + _options.listen + ": cannot listen there (address in use?)");
    // A second listen on a socket that already listens just changes its backlog.
    if (::listen(listening, SOMAXCONN) != 0)
        throw std::runtime_error("--listen " + _options.listen + ": cannot queue connections there");
    // Lets the wait below finish when the loop returns at once, where is_running alone might never
    // be seen true. The thread shares ownership because it sets the flag long after Start has
    // returned.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    // The captured server sits in the heap object, which stays in place when running is moved into
    // _running.
    running->listener = std::thread([&server, ended] {
        server.listen_after_bind();
        *ended = true;
    });
    // Until the loop runs, stop() would not reach it.
    while (!server.is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _running = std::move(running);
    // Only the store's scheme is logged, which keeps a password in a postgresql URL out of the
    // log.
    _options.log("service started on " + endpoint.host + ":" + std::to_string(port) + " store " +
                 storeUrl.substr(0, storeUrl.find(':')));
    return port;
}

// Does nothing when the service is not running, so the destructor may follow an explicit call. The
// join must come before the reset, as the listener uses the server until listen_after_bind
// returns.
void Service::Stop() {
    if (!_running) return;
    _running->server.stop(); // the listener returns after its workers answered what they hold
    if (_running->listener.joinable()) _running->listener.join();
    _running.reset();
}

} // namespace backend
