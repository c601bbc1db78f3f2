/*
 * Turns the program's arguments into a filled DesktopOptions, or throws std::runtime_error with a
 * message at the first thing it cannot accept. The table of window options serves both the lookup
 * in Parse and the help text in Usage. Each argument is looked up there first and then in the
 * game's table; the window's values are converted and range-checked by the small helpers, while
 * the game's gather in a host::GameOptions that is checked and copied into the result after the
 * last argument. Rules that tie two options together also wait until then, so the order on the
 * command line does not matter to them.
 */
#include "app/desktop/DesktopOptions.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/host/GameOptions.h"
#include "app/host/HelpEntry.h"

namespace desktop {
namespace {

// The window's options; the game's come from host::GameOptions, the same as the driver's.
constexpr host::HelpEntry kWindowOptions[] = {
    {"--width", "N", "window width in screen points (default 1334)"},
    {"--height", "N", "window height in screen points (default 750)"},
    {"--fullscreen", "", "fill the screen"},
    {"--quality", "low|medium|high",
     "the graphics quality, over the one chosen in the settings window (shadows, resolution, textures, effects)"},
    {"--render-scale", "S",
     "draw the scene at S (0.25 to 1) of the window's resolution and stretch it, for slow machines; the UI stays "
     "sharp (default 1)"},
    {"--textures", "", "lay the surface textures over the maps' shapes at any graphics quality (low leaves them off)"},
    {"--font", "FILE", "the font for texts (default: $LONGSHOT_FONT, else a CJK font of the system)"},
    {"--screenshot", "FILE", "write a PNG of the window and quit (its folder must exist)"},
    {"--after", "SECONDS", "with --screenshot: game time from the first frame to take it (default 0)"},
    {"--frames", "N", "quit after N frames, drawn as fast as they can be"},
    {"--report", "FILE", "write each frame's time in milliseconds there (its folder must exist)"},
    {"--events", "FILE", "play window events from a file (for tests)"},
    {"--stand-ins", "", "with --scene: do-nothing stand-ins for component types not built yet (to look at a map)"},
    {"--bot", "head|body|miss", "the built-in player plays through the touch controls"},
    {"--log", "",
     "print the game's log on standard error, with the view's place and turn every half second (for tests and "
     "bug reports)"},
    {"--help", "", "this text (also -h)"},
};

// Both bounds are allowed. std::from_chars skips no spaces and takes no plus sign, and it reports
// an empty text or a number too big for int through `error`. It stops quietly at the first
// character that does not fit, so "800px" reads as 800 with `end` at the "p"; comparing `end` with
// the end of the text is what refuses it.
int ParseWhole(const std::string& option, const std::string& text, int low, int high, const char* unit) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw std::runtime_error(option + " needs a whole number of " + unit + " from " + std::to_string(low) + " to " +
                                 std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

// The whole text as a finite number, or nothing.
std::optional<double> ParseNumber(const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        // std::stod throws on text that does not start with a number and on one out of double's
        // range; both become nullopt, so that callers can word their own message.
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // std::stod also stops early ("1.5s" gives 1.5 with `used` at 3) and accepts "inf" and "nan".
    // Refusing them here matters to the callers' range checks, since a NaN compares false with
    // both bounds and would pass.
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double ParseSeconds(const std::string& option, const std::string& text) {
    const std::optional<double> value = ParseNumber(text);
    if (!value || *value < 0 || *value > 86400) {
        throw std::runtime_error(option + " needs a number of seconds from 0 to 86400, not \"" + text + "\"");
    }
    return *value;
}

float ParseScale(const std::string& option, const std::string& text) {
    const std::optional<double> value = ParseNumber(text);
    if (!value || *value < 0.25 || *value > 1) {
        throw std::runtime_error(option + " needs a number from 0.25 to 1, not \"" + text + "\"");
    }
    // The range was checked as a double; 0.25 and 1 are exact in float, so the rounding here
    // cannot carry the value outside it.
    return static_cast<float>(*value);
}

// A file the program is to write: a name, in a folder that is there (none is made for it).
std::filesystem::path OutputFile(const std::string& option, const std::string& value) {
    if (value.empty()) throw std::runtime_error(option + " needs a file name");
    const std::filesystem::path file = value;
    std::error_code ec;
    // A bare name such as "shot.png" has no parent path and means the current folder, so there is
    // nothing to check. With `ec` passed, a folder that cannot be examined counts as absent
    // instead of throwing a filesystem error.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        throw std::runtime_error(option + " " + value + ": the folder \"" + file.parent_path().string() +
                                 "\" does not exist");
    }
    return file;
}

} // namespace

std::string DesktopOptions::Usage() {
    return "usage: longshot [options]\n"
           "The game in a window; without --scene it boots from the splash to the start menu.\n"
           "Keys: mouse or touch for the menus, Escape = back. Exit status: 0 done, 1 the run failed,\n"
           "2 a command-line error.\n\n"
           "Window options:\n" +
           host::FormatHelp(kWindowOptions) + "Game options (as longshot-headless takes them):\n" +
           host::FormatHelp(host::GameOptions::Table());
}

// Options are handled from left to right: a repeated one that takes a value overwrites the earlier
// value, and --help returns at once, before later arguments or the final checks can fail.
std::optional<DesktopOptions> DesktopOptions::Parse(const std::vector<std::string>& args) {
    DesktopOptions o;
    host::GameOptions game;
    bool afterGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--script")
            throw std::runtime_error("--script is for longshot-headless; the window is played by hand");
        // -h is swapped for --help just for the lookup; the branches below compare the table's
        // name, so they need no case for -h.
        const host::HelpEntry* own = host::FindEntry(kWindowOptions, a == "-h" ? "--help" : a);
        const host::HelpEntry* option = own ? own : host::FindEntry(host::GameOptions::Table(), a);
        if (!option) throw std::runtime_error("unknown option " + a);
        std::string value;
        // An entry with an empty value text is a plain switch. Otherwise the next argument is
        // taken whatever it looks like: "--font --log" makes "--log" the font's file name. `a`
        // still refers to the option after the index moves on, so messages name the right one.
        if (!option->value.empty()) {
            if (i + 1 >= args.size()) throw std::runtime_error("the option " + a + " needs a value");
            value = args[++i];
        }
        // A new entry in the window's table needs a branch in this chain too, or it would be
        // accepted and do nothing.
        const std::string_view name = option->name;
        std::string error;
        if (!own) {
            if (!game.Read(*option, value, error)) throw std::runtime_error(error);
        } else if (name == "--help") {
            return std::nullopt;
        } else if (name == "--width") {
            o.width = ParseWhole(a, value, 16, 16384, "pixels");
        } else if (name == "--height") {
            o.height = ParseWhole(a, value, 16, 16384, "pixels");
        } else if (name == "--fullscreen") {
            o.fullscreen = true;
        } else if (name == "--quality") {
            if (value == "low")
                o.quality = game::GraphicsQuality::Low;
            else if (value == "medium")
                o.quality = game::GraphicsQuality::Medium;
            else if (value == "high")
                o.quality = game::GraphicsQuality::High;
            else
                throw std::runtime_error("--quality needs low, medium or high, not \"" + value + "\"");
        } else if (name == "--log") {
            o.log = true;
        } else if (name == "--render-scale") {
            o.renderScale = ParseScale(a, value);
        } else if (name == "--textures") {
            o.textures = true;
        } else if (name == "--font") {
            o.font = value;
            // An empty path stands for "not given" in DesktopOptions, so an empty argument is
            // refused rather than silently falling back to the default font.
            if (o.font.empty()) throw std::runtime_error("--font needs a file name");
        } else if (name == "--screenshot") {
            o.screenshot = OutputFile(a, value);
        } else if (name == "--after") {
            o.screenshotAfter = ParseSeconds(a, value);
            // Kept apart from the value because 0 is both the default and a valid choice: "--after
            // 0" without --screenshot must still be refused.
            afterGiven = true;
        } else if (name == "--frames") {
            o.frames = ParseWhole(a, value, 1, 10000000, "frames");
        } else if (name == "--report") {
            o.report = OutputFile(a, value);
        } else if (name == "--events") {
            o.events = value;
            if (o.events.empty()) throw std::runtime_error("--events needs a file name");
        } else if (name == "--stand-ins") {
            o.standIns = true;
        } else if (name == "--bot") {
            if (value != "head" && value != "body" && value != "miss") {
                throw std::runtime_error("--bot needs head, body or miss, not \"" + value + "\"");
            }
            o.bot = value;
        }
    }
    std::string error;
    if (!game.Check(error, o.notes)) throw std::runtime_error(error);
    o.host = game.host;
    // Reads the scene from the copied host options, so this has to come after the assignment
    // above.
    if (o.standIns && o.host.scene.empty()) throw std::runtime_error("--stand-ins goes with --scene NAME");
    if (afterGiven && o.screenshot.empty()) throw std::runtime_error("--after goes with --screenshot FILE");
    return o;
}

} // namespace desktop
