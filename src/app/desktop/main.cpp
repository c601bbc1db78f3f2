// The desktop game: a window with the scene, the UI, sound and input.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    std::optional<desktop::DesktopOptions> options;
    try {
        options = desktop::DesktopOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "longshot: %s\nusage: longshot [options] (--help lists them)\n", e.what());
        return 2;
    }
    if (!options) {
        std::printf("%s", desktop::DesktopOptions::Usage().c_str());
        return 0;
    }
    for (const std::string& note : options->notes) std::fprintf(stderr, "longshot: %s\n", note.c_str());
    std::unique_ptr<desktop::DesktopApp> app;
    try {
        app = std::make_unique<desktop::DesktopApp>(std::move(*options));
    } catch (const std::exception& e) { // the window, GL, the font or the event script
        std::fprintf(stderr, "longshot: %s\n", e.what());
        return 1;
    }
    // Whatever escapes the game ends it with one line (and a box over the window), never an abort.
    std::string error;
    try {
        return app->Run();
    } catch (const std::exception& e) {
        error = std::string("stopped by an unexpected error: ") + e.what();
    } catch (...) {
        error = "stopped by an unexpected error of unknown type";
    }
    std::fprintf(stderr, "longshot: %s\n", error.c_str());
    app->ShowError(error);
    return 2;
}
