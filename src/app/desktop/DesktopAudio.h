#pragma once

namespace desktop {

// The sound device through SDL_mixer, open for the program's life; MixerAudioBackend plays the
// engine's audio sources on it. When no device opens (no sound card, no SDL_AUDIODRIVER in CI)
// the game runs silent with a warning, its sounds going to the engine's recording back end.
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
