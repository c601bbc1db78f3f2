#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestPaths.h"

namespace testing_support {

struct DriverRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the real longshot-headless program with these arguments (shell words, standard input
// empty), as a person at a shell would.
inline DriverRun RunHeadless(const std::string& arguments, const std::filesystem::path& work) {
    std::filesystem::create_directories(work);
    const auto errFile = work / "stderr.txt";
    const std::string cmd =
        std::string("'") + HeadlessBinary().string() + "' " + arguments + " </dev/null 2>'" + errFile.string() + "'";
    DriverRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// The same on a script, written to a file in `work`.
inline DriverRun RunDriver(const std::string& script, const std::string& arguments, const std::filesystem::path& work) {
    std::filesystem::create_directories(work);
    const auto scriptFile = work / "script.txt";
    std::ofstream(scriptFile) << script;
    return RunHeadless(arguments + " --script '" + scriptFile.string() + "'", work);
}

} // namespace testing_support
