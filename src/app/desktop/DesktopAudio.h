#pragma once

namespace desktop {

// The sound device through SDL_mixer, open for the program's life; MixerAudioBackend plays the
// engine's audio sources on it. The driver is SDL_AUDIODRIVER's, else the first of SDL's that
// opens a device, trying only those that can work here. When none does (no sound server, no
// card) the game runs silent after one line saying so, its sounds going to the engine's
// recording back end.
class DesktopAudio {
public:
    DesktopAudio();
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    bool isOpen() const { return open_; }

private:
    bool open_ = false; // the audio subsystem is up and the mixer's device open
};

} // namespace desktop
