#pragma once

namespace desktop {

// The sound device through SDL_mixer. The engine's real audio back end (platform/audio, to
// come) plugs in here: it will play the engine's audio sources and clips on this mixer. When no
// device opens (no sound card, no SDL_AUDIODRIVER in CI) the game runs silent with a warning.
class DesktopAudio {
public:
    DesktopAudio();
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    bool isOpen() const { return open_; }

private:
    bool subsystem_ = false;
    bool open_ = false;
};

} // namespace desktop
