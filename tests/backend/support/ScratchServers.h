#pragma once

// Throw-away PostgreSQL clusters and Redis servers for the back-end's tests and benchmarks. Each
// lives in its own temporary folder, listens only on a Unix socket there, and is stopped and
// removed with its object. Neither needs a running system service or a network port.

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <pqxx/pqxx>

#include "support/TempFolder.h"

extern char** environ;

namespace testing_support {

namespace scratch_detail {

namespace fs = std::filesystem;

// Runs a program (found on PATH when the name has no slash) to its end; its output goes to `log`.
inline int Run(const std::vector<std::string>& argv, const fs::path& log) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::optional<fs::path> FindProgram(const std::string& name, const std::vector<fs::path>& folders) {
    for (const auto& folder : folders) {
        std::error_code ec;
        if (fs::is_regular_file(folder / name, ec)) return folder / name;
    }
    if (const char* path = std::getenv("PATH")) {
        std::string rest = path;
        for (size_t at = 0; at <= rest.size();) {
            const size_t end = std::min(rest.find(':', at), rest.size());
            const fs::path candidate = fs::path(rest.substr(at, end - at)) / name;
            std::error_code ec;
            if (!candidate.parent_path().empty() && fs::is_regular_file(candidate, ec)) return candidate;
            at = end + 1;
        }
    }
    return std::nullopt;
}

// PostgreSQL's programs live in a versioned folder Debian does not put on PATH.
inline std::vector<fs::path> PostgresFolders() {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) folders.push_back(entry.path() / "bin");
    std::sort(folders.rbegin(), folders.rend()); // newest version first
    return folders;
}

inline bool CanConnect(const fs::path& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = socket.string();
    if (text.size() >= sizeof(address.sun_path)) {
        ::close(fd);
        return false;
    }
    text.copy(address.sun_path, text.size());
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

inline std::string Tail(const fs::path& log) {
    const std::string text = ReadBytes(log);
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

} // namespace scratch_detail

// A PostgreSQL cluster of its own. initdb refuses to run as root, so under root (as CI runs) the
// folder is handed to the `postgres` user the package creates and the programs run as that user.
class ScratchPostgres {
public:
    // Why no cluster can be made here (the programs are not installed), or nothing.
    static std::optional<std::string> Missing() {
        namespace d = scratch_detail;
        if (!d::FindProgram("initdb", d::PostgresFolders()) || !d::FindProgram("pg_ctl", d::PostgresFolders()))
            return "PostgreSQL's initdb and pg_ctl are not installed (Debian package postgresql; scripts/setup "
                   "installs it)";
        if (::geteuid() == 0 && ::getpwnam("postgres") == nullptr)
            return "running as root and there is no 'postgres' user to run PostgreSQL as";
        return std::nullopt;
    }

    // Makes and starts the cluster; throws with PostgreSQL's own log when that fails.
    ScratchPostgres() {
        namespace d = scratch_detail;
        if (auto why = Missing()) throw std::runtime_error(*why);
        initdb_ = d::FindProgram("initdb", d::PostgresFolders())->string();
        pg_ctl_ = d::FindProgram("pg_ctl", d::PostgresFolders())->string();
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (::chown(folder_.root().c_str(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot give " + folder_.root().string() + " to the postgres user");
        }
        const std::string data = (folder_ / "data").string();
        // Only for a throw-away cluster: no authentication on a socket no one else can reach (the
        // folder is private), and no fsync.
        if (d::Run(AsOwner(
                       {initdb_, "-D", data, "-A", "trust", "-U", "postgres", "-E", "UTF8", "--locale=C", "--no-sync"}),
                   Log()) != 0)
            throw std::runtime_error("initdb failed:\n" + d::Tail(Log()));
        const std::string options = "-k " + folder_.root().string() + " -c listen_addresses='' -c fsync=off";
        if (d::Run(AsOwner({pg_ctl_, "-D", data, "-o", options, "-l", (folder_ / "server.log").string(), "-w", "-t",
                            "60", "start"}),
                   Log()) != 0)
            throw std::runtime_error("pg_ctl start failed:\n" + d::Tail(Log()) + d::Tail(folder_ / "server.log"));
    }
    ~ScratchPostgres() {
        scratch_detail::Run(AsOwner({pg_ctl_, "-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"}),
                            Log());
    }
    ScratchPostgres(const ScratchPostgres&) = delete;
    ScratchPostgres& operator=(const ScratchPostgres&) = delete;

    // The connection address of a database of the cluster ("postgres" is made by initdb).
    std::string Url(const std::string& database = "postgres") const {
        return "postgresql://postgres@/" + database + "?host=" + folder_.root().string();
    }

    // A new empty database of the cluster, for one test: its address.
    std::string NewDatabase() {
        const std::string name = "t" + std::to_string(++databases_);
        pqxx::connection c(Url());
        pqxx::nontransaction(c).exec("CREATE DATABASE " + name);
        return Url(name);
    }

    // The cluster of this test process, made on first use and stopped when the process ends.
    static ScratchPostgres& Shared() {
        static ScratchPostgres cluster;
        return cluster;
    }

private:
    std::vector<std::string> AsOwner(std::vector<std::string> argv) const {
        if (::geteuid() == 0) argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
        return argv;
    }
    std::filesystem::path Log() const { return folder_ / "ctl.log"; }

    TempFolder folder_;
    std::string initdb_;
    std::string pg_ctl_;
    int databases_ = 0;
};

// A Redis server of its own: no TCP port, no snapshot, a Unix socket in its folder.
class ScratchRedis {
public:
    static std::optional<std::string> Missing() {
        if (!scratch_detail::FindProgram("redis-server", {}) || !scratch_detail::FindProgram("redis-cli", {}))
            return "redis-server and redis-cli are not installed (Debian package redis-server; scripts/setup installs "
                   "it)";
        return std::nullopt;
    }

    ScratchRedis() {
        namespace d = scratch_detail;
        if (auto why = Missing()) throw std::runtime_error(*why);
        const std::string dir = folder_.root().string();
        if (d::Run({"redis-server", "--port", "0", "--unixsocket", Socket().string(), "--save", "", "--appendonly",
                    "no", "--dir", dir, "--daemonize", "yes", "--pidfile", (folder_ / "r.pid").string(), "--logfile",
                    (folder_ / "r.log").string()},
                   folder_ / "start.log") != 0)
            throw std::runtime_error("redis-server did not start:\n" + d::Tail(folder_ / "start.log"));
        for (int i = 0; i < 500 && !d::CanConnect(Socket()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!d::CanConnect(Socket()))
            throw std::runtime_error("redis-server does not answer on " + Socket().string() + ":\n" +
                                     d::Tail(folder_ / "r.log"));
    }
    ~ScratchRedis() {
        scratch_detail::Run({"redis-cli", "-s", Socket().string(), "shutdown", "nosave"}, folder_ / "stop.log");
        // The server removes its socket as it goes; wait so that the folder can be removed.
        for (int i = 0; i < 200 && scratch_detail::CanConnect(Socket()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ScratchRedis(const ScratchRedis&) = delete;
    ScratchRedis& operator=(const ScratchRedis&) = delete;

    std::filesystem::path Socket() const { return folder_ / "r.sock"; }
    std::string Url() const { return "redis+unix://" + Socket().string(); }

private:
    TempFolder folder_;
};

} // namespace testing_support
