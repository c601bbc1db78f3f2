#include "app/desktop/DesktopOptions.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace desktop {
namespace {

int ParseSize(const std::string& option, const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 16 || value > 16384) {
        throw std::runtime_error(option + " needs a whole number of pixels from 16 to 16384, not \"" + text + "\"");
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
    return "usage: longshot --scene NAME [--data DIR] [--width N] [--height N] [--fullscreen]\n"
           "                [--screenshot FILE [--after SECONDS]]\n"
           "  --scene NAME       the scene to open (data/Scenes/NAME.json)\n"
           "  --data DIR         the resource folder\n"
           "  --width, --height  window size (default 1334 x 750)\n"
           "  --fullscreen       fill the screen\n"
           "  --screenshot FILE  write a PNG of the window and quit\n"
           "  --after SECONDS    game time after the scene appears to take it (default 0)\n";
}

std::optional<DesktopOptions> DesktopOptions::Parse(const std::vector<std::string>& args) {
    DesktopOptions o;
    o.dataDir = LONGSHOT_DATA_DIR;
    bool afterGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") return std::nullopt;
        if (a == "--scene") {
            o.scene = value();
        } else if (a == "--data") {
            o.dataDir = value();
        } else if (a == "--width") {
            o.width = ParseSize(a, value());
        } else if (a == "--height") {
            o.height = ParseSize(a, value());
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            o.screenshot = value();
            if (o.screenshot.empty()) throw std::runtime_error("--screenshot needs a file name");
        } else if (a == "--after") {
            o.screenshotAfter = ParseSeconds(a, value());
            afterGiven = true;
        } else {
            throw std::runtime_error("unknown option \"" + a + "\"");
        }
    }
    if (o.scene.empty()) throw std::runtime_error("--scene NAME is needed");
    if (afterGiven && o.screenshot.empty()) throw std::runtime_error("--after goes with --screenshot FILE");
    std::error_code ec;
    if (!std::filesystem::is_directory(o.dataDir, ec)) {
        throw std::runtime_error("the data folder \"" + o.dataDir.string() + "\" does not exist");
    }
    return o;
}

} // namespace desktop
