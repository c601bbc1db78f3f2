#include "app/desktop/DesktopApp.h"

#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "app/desktop/FramePacer.h"
#include "app/desktop/Screenshot.h"
#include "platform/log/Log.h"

namespace desktop {
namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
}

DesktopApp::DesktopApp(DesktopOptions options)
    : options_(std::move(options)), window_("Longshot", options_.width, options_.height, options_.fullscreen),
      engine_(platform::Engine::Options{options_.dataDir, 1}), renderer_(window_.gl(), engine_) {
    engine_.time().targetFrameRate = 60;
    engine_.SetRenderCallback([this] {
        int width = 0, height = 0;
        window_.DrawableSize(width, height);
        renderer_.Render(width, height);
    });
}

DesktopApp::~DesktopApp() { engine_.SetRenderCallback({}); }

void DesktopApp::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine_.SetApplicationPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine_.SetApplicationPaused(false);
            break;
        default:
            break; // input events join the engine's input here
        }
    }
}

int DesktopApp::Run() {
    if (!engine_.scenes().LoadScene(options_.scene)) return 1; // the scene manager said why
    const bool screenshot = !options_.screenshot.empty();
    // The scene replaces the empty one at the end of the first frame and is drawn from the
    // second; the screenshot is of the first frame at least `screenshotAfter` seconds of game
    // time into it.
    const int screenshotFrame = static_cast<int>(std::ceil(options_.screenshotAfter / kFrameTime - 1e-6));
    bool shown = false;  // the scene has been activated
    int framesShown = 0; // frames drawn with it
    FramePacer pacer(60);
    while (!closed_ && !engine_.quitRequested()) {
        PumpEvents();
        const bool drawsScene = shown;
        engine_.Step(kFrameTime);
        if (!shown) {
            // Checked once: later the game may well move on to other scenes.
            if (engine_.scenes().activeSceneName() != options_.scene) {
                std::fprintf(stderr, "longshot: the scene \"%s\" did not load\n", options_.scene.c_str());
                return 1;
            }
            shown = true;
        }
        if (screenshot && drawsScene && framesShown++ >= screenshotFrame) {
            int width = 0, height = 0;
            window_.DrawableSize(width, height);
            try {
                SaveScreenshot(window_.gl(), width, height, options_.screenshot);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "longshot: %s\n", e.what());
                return 1;
            }
            return 0;
        }
        window_.Swap();
        pacer.Wait();
    }
    return 0;
}

} // namespace desktop
