#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The desktop program's command line:
//   longshot --scene NAME [--data DIR] [--width N] [--height N] [--fullscreen]
//            [--screenshot FILE [--after SECONDS]]
struct DesktopOptions {
    std::filesystem::path dataDir; // the resource folder (default: the source tree's data/)
    std::string scene;             // the scene to open, by name
    int width = 1334;              // window size in screen points
    int height = 750;
    bool fullscreen = false;
    std::filesystem::path screenshot; // when set: write a PNG of the window, then quit
    double screenshotAfter = 0;       // seconds of game time after the scene is shown

    // The options, or a message saying what is wrong (std::runtime_error). `--help` gives
    // nothing: the caller prints Usage() and stops.
    static std::optional<DesktopOptions> Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

} // namespace desktop
