#pragma once

#include <memory>
#include <vector>

#include "app/desktop/DesktopAudio.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopRenderer.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/EventScript.h"
#include "app/desktop/GlyphAtlas.h"
#include "app/desktop/UiRenderer.h"
#include "app/host/Bot.h"
#include "app/host/GameHost.h"

namespace desktop {

class MixerAudioBackend;

// The desktop game: a window, the sound device and the game (a host::GameHost with the player's
// store, device and clock), drawn at up to 60 frames a second and stepped a fixed 1/60 s at a
// time, as many steps a frame as the wall clock asks for (FixedStep; at most 4, below which the
// game slows down). Scripted runs (--frames, --screenshot, --events) step once a frame instead.
// Each frame SDL's events become the engine's input, the screen takes the window's drawable size
// (so the canvas scalers follow a resized window), the game steps, drawing the scene and the UI
// in the engine's drawing slot of its last step, the mouse is captured or freed as the game's
// cursor lock asks (DesktopInput), and the sound back end tidies its channels.
class DesktopApp {
public:
    // Throws std::runtime_error when the window, GL, the font or the event script cannot start.
    explicit DesktopApp(DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the window closes, the game quits, the screenshot is written or the frames
    // are done; the process exit code.
    int Run();

    // Shows a fatal error in a box over the window, when a player is there to close it (not in
    // a scripted run, which must not wait on a box).
    void ShowError(const std::string& message) const;

private:
    static host::HostOptions HostOptionsFor(const DesktopOptions& options, const DesktopWindow& window);
    static std::filesystem::path FontFor(const DesktopOptions& options);
    // The graphics quality to draw at: the command line's, else the player's stored one.
    GraphicsProfile QualityNow();
    DesktopInput::Geometry WindowGeometry() const;
    // With --log: where the main camera is and how it is turned, a line every half second.
    void LogView() const;
    void PumpEvents();
    void FollowWindowSize();
    bool SaveWindow(const std::filesystem::path& file); // false, with a message, when it cannot
    bool WriteReport() const;

    DesktopOptions options_;
    SdlRuntime sdl_;
    DesktopWindow window_;
    DesktopAudio audio_; // before the game: sounds stop while the engine goes
    host::GameHost host_;
    std::unique_ptr<host::Bot> bot_; // when the options ask for the built-in player
    DesktopRenderer renderer_;       // after the game's engine, gone before it and before the GL context
    GlyphAtlas glyphs_;
    UiRenderer ui_;
    DesktopInput input_;
    EventScript events_;
    MixerAudioBackend* mixer_ = nullptr; // owned by the engine's audio system; null when silent
    struct FrameTime {
        double wall, processor; // milliseconds; processor: of all the program's threads
    };
    std::vector<FrameTime> frameTimes_; // when reporting
    bool closed_ = false;
    bool drawThisStep_ = true; // false for the steps of a frame before its last
};

} // namespace desktop
