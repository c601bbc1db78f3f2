#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/host/GameHost.h"

namespace headless {

struct CommandLine {
    host::HostOptions host;
    std::string script; // empty: standard input
    bool help = false;
    std::vector<std::string> notes; // lines for the user that stop nothing (see host::GameOptions::Check)
};

// One line saying how the driver is called.
inline constexpr const char* kUsage = "usage: longshot-headless [options] [--script FILE]\n";

// What --help prints: the usage, every option and every script command.
std::string HelpText();

// Reads the driver's options; nothing and `error` set for a bad one.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);

} // namespace headless
