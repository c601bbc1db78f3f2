#include "app/desktop/DesktopAudio.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

namespace desktop {
namespace {

// Whether the kernel knows a sound card. Without one, ALSA (and sndio on top of it) prints a
// screenful of complaints when asked to open its default device.
bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    while (std::getline(cards, line)) {
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) return true;
    }
    return false;
}

// The drivers worth trying, in SDL's order: the one named by SDL_AUDIODRIVER alone, else every
// driver that can play here, leaving out the disk writer and the silent one.
std::vector<std::string> CandidateDrivers() {
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (asked && *asked) return {asked};
    const bool card = HasSoundCard();
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "disk" || name == "dummy") continue;
        if (!card && (name == "alsa" || name == "sndio")) continue;
        drivers.push_back(name);
    }
    return drivers;
}

} // namespace

DesktopAudio::DesktopAudio() {
    // A driver that does not start (no server to talk to) is passed over quietly; one that
    // starts but cannot open its device says why.
    std::string reason = "no sound server or sound card found";
    for (const std::string& driver : CandidateDrivers()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            open_ = true;
            return;
        }
        reason = driver + ": " + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::fprintf(stderr, "longshot: no sound (%s)\n", reason.c_str());
}

DesktopAudio::~DesktopAudio() {
    if (!open_) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace desktop
