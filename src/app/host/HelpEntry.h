#pragma once

#include <span>
#include <string>
#include <string_view>

namespace host {

// One line of --help: an option or a script command with what follows it, and its meaning.
struct HelpEntry {
    std::string_view name;    // "--data", "tap"
    std::string_view value;   // what follows it ("DIR", "PATH"); empty: nothing
    std::string_view meaning; // one line
};

// Entries as --help lists them: name and value in a column, then the meaning.
std::string FormatHelp(std::span<const HelpEntry> entries);
// The entry named `name` in a table, or nothing.
const HelpEntry* FindEntry(std::span<const HelpEntry> entries, std::string_view name);

} // namespace host
