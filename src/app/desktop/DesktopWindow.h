#pragma once

#include <string>

#include "app/desktop/GlFunctions.h"

struct SDL_Window;

namespace desktop {

// The SDL library for the program's life: video, audio and events.
class SdlRuntime {
public:
    // Throws std::runtime_error when SDL cannot start, or when there is no display and the run
    // would not end by itself (no screenshot, no frame count).
    explicit SdlRuntime(bool endsByItself);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;
};

// The game's window with an OpenGL 3.3 core context, current on the main thread, and its
// functions loaded.
class DesktopWindow {
public:
    // Throws std::runtime_error saying what failed (the window, the context, a GL function).
    DesktopWindow(const std::string& title, int width, int height, bool fullscreen);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    const GlFunctions& gl() const { return gl_; }
    // The size in pixels of what GL draws into (larger than the window on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // The size in screen points, in which SDL reports mouse positions.
    void WindowSize(int& width, int& height) const;
    SDL_Window* handle() const { return window_; }
    void Swap();
    // Whether swapping waits for the display's refresh.
    bool vsync() const { return vsync_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    GlFunctions gl_;
    bool vsync_ = false;
};

} // namespace desktop
