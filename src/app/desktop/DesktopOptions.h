#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/config/GraphicsQuality.h"

namespace desktop {

// The desktop program's command line: the game's options, read and checked by the same
// host::GameOptions as the driver's, and the window's own.
struct DesktopOptions {
    host::HostOptions host; // the game: folders, device, seed, first scene
    int width = 1334;       // window size in screen points
    int height = 750;
    bool fullscreen = false;
    std::optional<game::GraphicsQuality> quality; // over the player's stored choice
    std::optional<float> renderScale; // over the quality's: the scene's resolution against the window's (0.25 to 1)
    bool textures = false;            // the maps' surface textures, whatever the quality
    std::filesystem::path font;       // empty: $LONGSHOT_FONT, else the known font folders
    std::filesystem::path screenshot; // when set: write a PNG of the window, then quit
    double screenshotAfter = 0;       // seconds of game time from the first frame
    int frames = 0;                   // when above 0: quit after that many frames, unpaced
    std::filesystem::path report;     // when set: write the frame times there
    std::filesystem::path events;     // when set: window events to play (EventScript)
    bool standIns = false;            // stand-ins for component types still to come (StandInComponent)
    std::string bot;                  // "head", "body" or "miss": the built-in player plays; empty: nobody
    bool log = false;                 // the game's log lines on standard error, and the view's place
    std::vector<std::string> notes;   // lines for the user that stop nothing (a language with no texts)

    // The options, or a message saying what is wrong (std::runtime_error). `--help` gives
    // nothing: the caller prints Usage() and stops. Files to write must be in folders that exist.
    static std::optional<DesktopOptions> Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

} // namespace desktop
