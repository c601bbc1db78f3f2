#pragma once

#include "app/desktop/DesktopAudio.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopRenderer.h"
#include "app/desktop/DesktopWindow.h"
#include "platform/engine/Engine.h"

namespace desktop {

// The desktop program: a window, the sound device and the engine, stepped at 60 frames a second
// with a fixed 1/60 s each, drawing the scene in the engine's drawing slot.
//
// Where the pieces still to come plug in:
//   - input: PumpEvents() turns SDL's mouse, keyboard and touch events into the engine's input
//     events (platform/input) before each Step;
//   - the UI: a UiRenderer (a RenderLayer drawing the canvases of platform/ui) is made after the
//     renderer and added with renderer_.AddLayer();
//   - audio: DesktopAudio holds the mixer the engine's real audio back end will play through.
class DesktopApp {
public:
    // Throws std::runtime_error when the window or GL cannot start.
    explicit DesktopApp(DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the window closes, the game quits or the screenshot is written; the process
    // exit code.
    int Run();

private:
    void PumpEvents();

    DesktopOptions options_;
    SdlRuntime sdl_;
    DesktopWindow window_;
    DesktopAudio audio_; // before the engine: sounds stop while the engine goes
    platform::Engine engine_;
    DesktopRenderer renderer_; // after the engine, gone before it and before the GL context
    bool closed_ = false;
};

} // namespace desktop
