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

// A real longshot-server on a free loopback port, its SQLite store and data in `folder`, for the
// length of a test; its standard error goes to `folder`/server.log. It is stopped with SIGTERM,
// as an operator would, when it goes.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        const std::vector<std::string> args{LONGSHOT_SERVER_BIN,
                                            "serve",
                                            "--listen",
                                            "127.0.0.1:0",
                                            "--data",
                                            folder.string(),
                                            "--store",
                                            "sqlite:" + (folder / "players.sqlite3").string()};
        // Everything the child needs is made before fork: after it, only exec's kin are safe.
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int err = ::open((folder / "server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        int out[2];
        if (err < 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot start longshot-server");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err);
        out_ = ::fdopen(out[0], "r");
        char line[256] = {};
        const bool read = out_ && std::fgets(line, sizeof line, out_);
        const std::string first = read ? line : "";
        const std::string prefix = "listening on ";
        if (pid_ < 0 || first.rfind(prefix, 0) != 0) {
            Stop();
            throw std::runtime_error("longshot-server did not start: \"" + first + "\", see " +
                                     (folder / "server.log").string());
        }
        url_ = first.substr(prefix.size());
        while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) url_.pop_back();
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& url() const { return url_; }

private:
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (out_) std::fclose(out_);
        out_ = nullptr;
    }

    pid_t pid_ = -1;
    FILE* out_ = nullptr; // the server's standard output, open while it runs
    std::string url_;
};

} // namespace testing_support
