#pragma once

#include <cstdint>
#include <functional>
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
//
// The captured mouse: while the engine's cursor lock is set and the window has the focus, SDL's
// relative mouse mode is on (the cursor hidden, motion reported however far it goes). Then the
// motion goes to the engine as relative motion (pixels, y up) and the pointer stays at the
// window's middle, where the crosshair is, so a click lands on the view and never on a widget
// under a cursor nobody sees. Without the capture the mouse is only a pointer.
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

    // --- the captured mouse
    // Whether the window has the keyboard focus; Handle follows SDL's focus events too.
    void SetFocused(bool focused);
    bool focused() const { return focused_; }
    // Turns relative mouse mode on or off to match the engine's cursor lock and the focus; call
    // once a frame after the game's step. Logs "mouse captured" and "mouse freed".
    void ApplyCursorLock(const Geometry& geometry);
    bool mouseCaptured() const { return captured_; }
    // Switches SDL's relative mouse mode; true when it took. Tests put their own here.
    std::function<bool(bool on)> setRelativeMode;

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
    bool focused_ = true;
    bool captured_ = false;
};

} // namespace desktop
