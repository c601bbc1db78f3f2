#include "app/desktop/DesktopOptions.h"

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

#include "app/headless/CommandLine.h"

namespace desktop {
namespace {

// The game's options, each with a value, read by the driver's parser.
const std::set<std::string> kGameOptions = {"--data",  "--home",    "--lang",  "--os",  "--seed",
                                            "--clock", "--backend", "--scene", "--map", "--level"};

int ParseWhole(const std::string& option, const std::string& text, int low, int high, const char* unit) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw std::runtime_error(option + " needs a whole number of " + unit + " from " + std::to_string(low) + " to " +
                                 std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

double ParseSeconds(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || !std::isfinite(value) || value < 0 || value > 86400) {
        throw std::runtime_error(option + " needs a number of seconds from 0 to 86400, not \"" + text + "\"");
    }
    return value;
}

} // namespace

std::string DesktopOptions::Usage() {
    return "usage: longshot [--data DIR] [--home DIR] [--lang NAME] [--os TEXT] [--seed N]\n"
           "                [--clock YYYY-MM-DDTHH:MM:SS] [--backend URL|embedded|offline]\n"
           "                [--scene NAME [--map NAME --level N]] [--width N] [--height N] [--fullscreen]\n"
           "                [--font FILE] [--screenshot FILE [--after SECONDS]] [--frames N] [--report FILE]\n"
           "                [--events FILE] [--stand-ins] [--bot head|body|miss]\n"
           "  without --scene the game boots from the splash to the start menu\n"
           "  --data DIR           the resource folder\n"
           "  --home DIR           where the player's progress is kept (default: the user's data folder)\n"
           "  --lang NAME          the system language (English, Chinese, ChineseTraditional, Japanese, Portuguese)\n"
           "  --scene NAME         open this scene first (data/Scenes/NAME.json); --map, --level for a mission\n"
           "  --width, --height    window size (default 1334 x 750)\n"
           "  --fullscreen         fill the screen\n"
           "  --font FILE          the font for texts (default: $LONGSHOT_FONT, else a CJK font of the system)\n"
           "  --screenshot FILE    write a PNG of the window and quit\n"
           "  --after SECONDS      game time from the first frame to take it (default 0)\n"
           "  --frames N           quit after N frames, drawn as fast as they can be\n"
           "  --report FILE        write each frame's time in milliseconds there\n"
           "  --events FILE        play window events from a file (for tests)\n"
           "  --stand-ins          open a scene whose component types are not all built yet, with\n"
           "                       do-nothing stand-ins for the missing ones (to look at a map)\n"
           "  --bot MODE           the built-in player plays (head, body or miss) through the touch controls\n"
           "keys: mouse or touch for the menus, Escape = back\n";
}

std::optional<DesktopOptions> DesktopOptions::Parse(const std::vector<std::string>& args) {
    DesktopOptions o;
    bool afterGiven = false;
    // The game's options go to the driver's parser; the window's are read here.
    std::vector<std::string> game{"longshot"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") return std::nullopt;
        if (a == "--width") {
            o.width = ParseWhole(a, value(), 16, 16384, "pixels");
        } else if (a == "--height") {
            o.height = ParseWhole(a, value(), 16, 16384, "pixels");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--font") {
            o.font = value();
            if (o.font.empty()) throw std::runtime_error("--font needs a file name");
        } else if (a == "--screenshot") {
            o.screenshot = value();
            if (o.screenshot.empty()) throw std::runtime_error("--screenshot needs a file name");
        } else if (a == "--after") {
            o.screenshotAfter = ParseSeconds(a, value());
            afterGiven = true;
        } else if (a == "--frames") {
            o.frames = ParseWhole(a, value(), 1, 10000000, "frames");
        } else if (a == "--report") {
            o.report = value();
            if (o.report.empty()) throw std::runtime_error("--report needs a file name");
        } else if (a == "--events") {
            o.events = value();
            if (o.events.empty()) throw std::runtime_error("--events needs a file name");
        } else if (a == "--stand-ins") {
            o.standIns = true;
        } else if (a == "--bot") {
            const std::string mode = value();
            if (mode != "head" && mode != "body" && mode != "miss") {
                throw std::runtime_error("--bot needs head, body or miss, not \"" + mode + "\"");
            }
            o.bot = mode;
        } else if (a == "--script") {
            throw std::runtime_error("--script is for longshot-headless; the window is played by hand");
        } else if (kGameOptions.contains(a)) {
            game.push_back(a);
            game.push_back(value());
        } else {
            throw std::runtime_error("unknown option \"" + a + "\"");
        }
    }
    std::vector<char*> argv;
    for (std::string& g : game)
        argv.push_back(g.data());
    std::string error;
    const auto parsed = headless::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
    if (!parsed) throw std::runtime_error(error);
    o.host = parsed->host;
    if (o.standIns && o.host.scene.empty()) throw std::runtime_error("--stand-ins goes with --scene NAME");
    if (afterGiven && o.screenshot.empty()) throw std::runtime_error("--after goes with --screenshot FILE");
    std::error_code ec;
    if (!std::filesystem::is_directory(o.host.data, ec)) {
        throw std::runtime_error("the data folder \"" + o.host.data.string() + "\" does not exist");
    }
    return o;
}

} // namespace desktop
