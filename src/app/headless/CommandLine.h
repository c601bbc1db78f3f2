#pragma once

#include <optional>
#include <string>

#include "app/headless/GameHost.h"

namespace headless {

struct CommandLine {
    HostOptions host;
    std::string script; // empty: standard input
    bool help = false;
};

inline constexpr const char* kUsage =
    "usage: longshot-headless [--data DIR] [--home DIR] [--lang NAME] [--os TEXT] [--seed N]\n"
    "                         [--clock YYYY-MM-DDTHH:MM:SS] [--backend URL|embedded|offline]\n"
    "                         [--scene NAME [--map NAME --level N]] [--script FILE]\n";

// Reads the driver's options; nothing and `error` set for a bad one.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);

} // namespace headless
