#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// One run of longshot-server with `args`: its standard output on a pipe, its standard error
// appended to `errors` (its folder made when missing). Killed when it goes unless it was waited for.
class ServerProcess {
public:
    ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& errors) {
        std::filesystem::create_directories(errors.parent_path());
        // Everything the child needs is made before fork: it may only call exec's kin after it.
        std::vector<char*> argv{const_cast<char*>(LONGSHOT_SERVER_BIN)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        int out[2];
        if (err < 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot start longshot-server");
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err);
        _out = ::fdopen(out[0], "r");
    }
    ~ServerProcess() {
        if (_pid > 0 && !_waited) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
        if (_out) std::fclose(_out);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::string ReadLine() {
        char line[512];
        return _out && std::fgets(line, sizeof line, _out) ? std::string(line) : std::string();
    }
    std::string ReadAll() {
        std::string text;
        for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) text += line;
        return text;
    }
    void Signal(int signal) { ::kill(_pid, signal); }
    // The exit status; 128 + the signal for a run a signal ended.
    int Wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t _pid = -1;
    FILE* _out = nullptr;
    bool _waited = false;
};

// A real longshot-server on a free loopback port, its SQLite store and data in `folder`, for the
// length of a test; its standard error goes to `folder`/server.log. It is stopped with SIGTERM,
// as an operator would, when it goes.
class RunningServer {
public:
    explicit RunningServer(const std::filesystem::path& folder)
        : _process({"serve", "--listen", "127.0.0.1:0", "--data", folder.string(), "--store",
                    "sqlite:" + (folder / "players.sqlite3").string()},
                   folder / "server.log") {
        const std::string first = _process.ReadLine();
        const std::string prefix = "listening on ";
        if (first.rfind(prefix, 0) != 0)
            throw std::runtime_error("longshot-server did not start: \"" + first + "\", see " +
                                     (folder / "server.log").string());
        _url = first.substr(prefix.size());
        while (!_url.empty() && (_url.back() == '\n' || _url.back() == '\r')) _url.pop_back();
    }
    ~RunningServer() {
        _process.Signal(SIGTERM);
        _process.Wait();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    const std::string& url() const { return _url; }

private:
    ServerProcess _process;
    std::string _url;
};

} // namespace testing_support
