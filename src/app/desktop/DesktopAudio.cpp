#include "app/desktop/DesktopAudio.h"

#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log/Log.h"

namespace desktop {

DesktopAudio::DesktopAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::Warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    subsystem_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        platform::Log::Warning(std::string("no sound: ") + Mix_GetError());
        return;
    }
    open_ = true;
}

DesktopAudio::~DesktopAudio() {
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace desktop
