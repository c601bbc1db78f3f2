#include "app/headless/CommandLine.h"

#include <string_view>

#include "platform/device/WallClock.h"

namespace headless {

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine cl;
    bool mapOrLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            cl.help = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(opt.rfind("--", 0) == 0 ? "the option " : "unexpected argument ") + std::string(opt) +
                    (opt.rfind("--", 0) == 0 ? " needs a value" : "");
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (opt == "--data") cl.host.data = value;
        else if (opt == "--home") cl.host.home = value;
        else if (opt == "--lang") cl.host.language = value;
        else if (opt == "--os") cl.host.operatingSystem = value;
        else if (opt == "--script") cl.script = value;
        else if (opt == "--scene") cl.host.scene = value;
        else if (opt == "--map") {
            cl.host.map = value;
            mapOrLevel = true;
        } else if (opt == "--seed") {
            try {
                size_t used = 0;
                cl.host.seed = std::stoull(value, &used);
                if (used != value.size()) throw 0;
            } catch (...) {
                error = "--seed needs a whole number, not \"" + value + "\"";
                return std::nullopt;
            }
        } else if (opt == "--level") {
            try {
                size_t used = 0;
                cl.host.level = std::stoi(value, &used);
                if (used != value.size() || cl.host.level < 1) throw 0;
            } catch (...) {
                error = "--level needs a level number of 1 or more, not \"" + value + "\"";
                return std::nullopt;
            }
            mapOrLevel = true;
        } else if (opt == "--clock") {
            auto t = platform::WallClock::Parse(value);
            if (!t) {
                error = "--clock needs YYYY-MM-DDTHH:MM:SS, not \"" + value + "\"";
                return std::nullopt;
            }
            cl.host.clock = *t;
        } else if (opt == "--backend") {
            // Accepted; the game plays offline until it has a back-end service to talk to.
            cl.host.backend = value;
        } else {
            error = "unknown option " + std::string(opt);
            return std::nullopt;
        }
    }
    if (mapOrLevel && cl.host.scene.empty()) {
        error = "--map and --level go with --scene";
        return std::nullopt;
    }
    return cl;
}

} // namespace headless
