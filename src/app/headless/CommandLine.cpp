#include "app/headless/CommandLine.h"

#include <string_view>

#include "app/headless/Driver.h"
#include "app/host/GameOptions.h"

namespace headless {
namespace {
// The driver's own options; the game's come from host::GameOptions.
constexpr host::HelpEntry kDriverOptions[] = {
    {"--script", "FILE", "the script to play (default: standard input)"},
    {"--help", "", "this text (also -h)"},
};
} // namespace

std::string HelpText() {
    return std::string(kUsage) +
           "Plays the game with no window, stepped at 1/60 s, by a script: one command a line, # starts a comment.\n"
           "Exit status: 0 the script ran to its end (or the game quit), 1 a check failed or an until timed out,\n"
           "2 a command-line or script error. The whole contract: docs/driver.md.\n\n"
           "Options:\n" +
           host::FormatHelp(kDriverOptions) + host::FormatHelp(host::GameOptions::Table()) + "\n" +
           Driver::ScriptHelp();
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine cl;
    host::GameOptions game;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const host::HelpEntry* own = host::FindEntry(kDriverOptions, arg == "-h" ? "--help" : arg);
        const host::HelpEntry* option = own ? own : host::FindEntry(host::GameOptions::Table(), arg);
        if (!option) {
            error =
                arg.starts_with("-") ? "unknown option " + std::string(arg) : "unexpected argument " + std::string(arg);
            return std::nullopt;
        }
        std::string value;
        if (!option->value.empty()) {
            if (i + 1 >= argc) {
                error = "the option " + std::string(arg) + " needs a value";
                return std::nullopt;
            }
            value = argv[++i];
        }
        if (option->name == "--help") {
            cl.help = true;
        } else if (option->name == "--script") {
            cl.script = value;
        } else if (!game.Read(*option, value, error)) {
            return std::nullopt;
        }
    }
    if (cl.help) return cl;
    if (!game.Check(error, cl.notes)) return std::nullopt;
    cl.host = game.host;
    return cl;
}

} // namespace headless
