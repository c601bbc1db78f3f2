#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <SDL_events.h>

#include "app/desktop/DesktopGamepads.h"

namespace platform {
class Input;
}

namespace desktop {

// Turns SDL's mouse, touch, keyboard and text events into the engine's input (platform/input).
// The mouse is the engine's mouse pointer (its left button is "mouse 0"; the right and middle
// buttons are the keys "mouse 1" and "mouse 2"; each notch of the wheel is the key "wheel up" or
// "wheel down" going down and up in one frame); each finger is a pointer of its own, numbered
// from 0 while it is down, and the mouse events SDL makes up from touches are left out, so a
// finger never counts twice. Positions go from SDL's window points, y down, to the engine's
// screen pixels, y up from the bottom-left corner. Game controllers go through DesktopGamepads.
class DesktopInput {
public:
    // The window's size in points and in pixels (they differ on high-density screens).
    struct Geometry {
        int windowWidth = 1, windowHeight = 1;
        int pixelWidth = 1, pixelHeight = 1;
    };

    // `pads` opens the game controllers (SDL's by default; tests give a stand-in).
    explicit DesktopInput(platform::Input& input, std::unique_ptr<GamepadDevices> pads = GamepadDevices::Sdl())
        : input_(input), gamepads_(input, std::move(pads)) {}

    // Passes one SDL event on; false when it is not an input event.
    bool Handle(const SDL_Event& event, const Geometry& geometry);
    // Lets go of every key and pointer held (the window lost the focus and will not hear them
    // go up).
    void ReleaseAll();

    // The engine's name of a key ("a", "7", "left", "space", "escape", "f1"); empty for keys it
    // has no name for.
    static std::string KeyName(SDL_Keycode key);

private:
    static bool RepeatsWhileHeld(const std::string& key);
    int FingerPointer(SDL_FingerID finger, bool down);

    platform::Input& input_;
    DesktopGamepads gamepads_;
    std::map<SDL_FingerID, int> fingers_; // SDL's finger → the engine's pointer id
    std::set<std::string> heldKeys_;
    bool mouseDown_ = false;
};

} // namespace desktop
