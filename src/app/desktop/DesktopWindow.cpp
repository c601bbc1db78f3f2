#include "app/desktop/DesktopWindow.h"

#include <cstdlib>
#include <stdexcept>

#include <SDL.h>

namespace desktop {
namespace {

// Whether a Wayland client could look for a compositor: its socket is handed over, or named by
// a path, or lies in the runtime folder (which must be an absolute path).
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return std::getenv("WAYLAND_SOCKET") || (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

// SDL tries its video drivers in turn: this leaves Wayland out of the list.
void LeaveOutWayland() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "wayland") drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

} // namespace

SdlRuntime::SdlRuntime(bool endsByItself) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    // With nowhere to look for a compositor, SDL's try of Wayland only prints an error.
    if (!named && !WaylandReachable()) LeaveOutWayland();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    }
    // Game controllers are welcome, not needed: without the subsystem the game plays on
    // keyboard and mouse, and says nothing (there is nothing for the player to do about it).
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // With no display SDL falls back on drawing offscreen: a window nobody sees and nobody can
    // close. That is only wanted when asked for, or for a run that ends by itself.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "offscreen" && !named && !endsByItself) {
        SDL_Quit();
        throw std::runtime_error("no display to open the window on: run it on a desktop, under xvfb-run -a, or "
                                 "with --screenshot FILE or --frames N (SDL_VIDEODRIVER=offscreen draws unseen)");
    }
}

SdlRuntime::~SdlRuntime() { SDL_Quit(); }

DesktopWindow::DesktopWindow(const std::string& title, int width, int height, bool fullscreen) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot get an OpenGL 3.3 core context: " + error);
    }
    try {
        gl_.Load();
    } catch (...) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        throw;
    }
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
}

DesktopWindow::~DesktopWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

void DesktopWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void DesktopWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window_); }

} // namespace desktop
