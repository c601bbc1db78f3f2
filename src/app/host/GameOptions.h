#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "app/host/HelpEntry.h"

namespace host {

// The game's options, which the driver and the desktop program both take. Read one at a time,
// then checked as a whole, so both front ends accept and refuse the same command lines with the
// same words.
class GameOptions {
public:
    // Every game option; this table feeds both the help and the parser.
    static std::span<const HelpEntry> Table();

    // Takes one option (`value` is unused for one that takes none); false and `error` when the
    // value is wrong.
    bool Read(const HelpEntry& option, const std::string& value, std::string& error);
    // The checks that need every option read: --map and --level go with --scene, the level is
    // one of a map's unless --any-level, the data folder exists. False and `error` for the first
    // that fails; `notes` gets lines the user should read but that stop nothing (a language the
    // game has no texts in).
    bool Check(std::string& error, std::vector<std::string>& notes) const;

    HostOptions host;

private:
    bool anyLevel_ = false;   // --any-level: levels beyond a map's (development)
    bool mapOrLevel_ = false; // --map or --level was given
};

} // namespace host
