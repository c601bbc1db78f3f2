// The desktop game: a window with the scene, the UI, sound and input.

#include <cstdio>
#include <exception>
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
    try {
        desktop::DesktopApp app(std::move(*options));
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "longshot: %s\n", e.what());
        return 1;
    }
}
