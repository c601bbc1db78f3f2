// longshot-server: the game's back-end service as a program. `serve` answers HTTP until SIGINT or
// SIGTERM; `admin` runs one administration command on the store.
#include "backend/Service.h"
#include "backend/service/Admin.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <map>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: longshot-server serve --listen HOST:PORT [--store URL] [--ranks URL] [--content DIR] [--settings FILE] "
    "[--data DIR] [--geoip FILE] [--trusted-proxy ADDR[,ADDR...]]\n"
    "       longshot-server admin [--store URL] [--content DIR] [--data DIR] COMMAND ...";

// Marks a mistake in the command line, which main answers with the usage text as well as the
// message.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads --name VALUE pairs from args[from..] while they name one of allowed; returns where the
// rest (an admin command) begins.
std::size_t ReadOptions(const std::vector<std::string>& args, std::size_t from, const std::vector<std::string>& allowed,
                        std::map<std::string, std::string>& values) {
    std::size_t i = from;
    // Stops at the first argument without "--", so options behind an admin command's name stay
    // with that command: {prog, admin, --store, S, list, --x} read from 2 returns 4.
    while (i < args.size() && args[i].starts_with("--")) {
        const std::string name = args[i].substr(2);
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw UsageError("unknown option " + args[i]);
        if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
        // The next argument is taken as it stands, even if it starts with "--". A repeated option
        // keeps its last value, and a default the caller put in the map is overwritten.
        values[name] = args[i + 1];
        i += 2;
    }
    return i;
}

// "a, b,c" -> {"a", "b", "c"}; empty parts are dropped.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "a,b" start goes 0, 2, 4 and the loop ends past the size of 3. When start equals the
    // size (empty text or a trailing comma), one more pass yields an empty part, which is dropped.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string part = text.substr(start, comma - start);
        std::erase(part, ' ');
        if (!part.empty()) parts.push_back(std::move(part));
        start = comma + 1;
    }
    return parts;
}

int Serve(const std::vector<std::string>& args) {
    std::map<std::string, std::string> values{{"listen", "127.0.0.1:8650"}, {"ranks", "memory"}};
    const std::size_t rest = ReadOptions(
        args, 2, {"listen", "store", "ranks", "content", "settings", "data", "geoip", "trusted-proxy"}, values);
    if (rest != args.size()) throw UsageError("unexpected argument " + args[rest]);

    // The signals are taken by this thread alone: every thread the service starts inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before Start, since threads inherit the mask only when they are created. A signal
    // that arrives during Start stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    backend::ServiceOptions options;
    // An option that was not given reads as an empty string here, which ServiceOptions takes as
    // "use the default".
    options.listen = values["listen"];
    options.store = values["store"];
    options.ranks = values["ranks"];
    options.content = values["content"];
    options.settings = values["settings"];
    options.data = values["data"];
    options.geoip = values["geoip"];
    options.trustedProxies = SplitList(values["trusted-proxy"]);
    backend::Service service(std::move(options));
    const int port = service.Start();
    const std::string listen = values["listen"];
    // Prints the port Start bound, which differs from the one asked for when that was 0. The last
    // colon is the one cut at, so a host with colons of its own stays whole. endl flushes, so a
    // reader on a pipe sees the line at once.
    std::cout << "listening on http://" << listen.substr(0, listen.rfind(':')) << ':' << port << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::cerr << "stopping on signal " << signal << '\n';
    service.Stop();
    return 0;
}

int Admin(const std::vector<std::string>& args) {
    std::map<std::string, std::string> values;
    const std::size_t rest = ReadOptions(args, 2, {"store", "content", "data"}, values);
    // Everything from rest on goes to the command unparsed, and its result becomes the exit
    // status.
    return backend::RunAdmin({values["store"], values["content"], values["data"]},
                             std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(rest), args.end()),
                             std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    try {
        // args[0] is the program and args[1] the command, which is why both handlers read options
        // from index 2.
        if (args.size() >= 2 && args[1] == "serve") return Serve(args);
        if (args.size() >= 2 && args[1] == "admin") return Admin(args);
        throw UsageError(args.size() >= 2 ? "unknown command " + args[1] : "a command is needed");
    } catch (const UsageError& e) {
        std::cerr << "longshot-server: " << e.what() << '\n' << kUsage << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "longshot-server: " << e.what() << '\n';
        return 2;
    }
}
