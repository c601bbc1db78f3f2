#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

namespace platform {
class Input;
}

namespace desktop {

// Opens and closes game controllers: SDL's own in the game, a stand-in in tests that have no
// device to open.
class GamepadDevices {
public:
    virtual ~GamepadDevices() = default;
    // Opens the controller at SDL's device index; its instance id (which its events carry), or
    // nothing when it cannot be opened.
    virtual std::optional<SDL_JoystickID> Open(int deviceIndex) = 0;
    virtual void Close(SDL_JoystickID id) = 0;

    // SDL's game controller API (the subsystem must be started for it to find any).
    static std::unique_ptr<GamepadDevices> Sdl();
};

// Turns SDL's game controller events into the engine's pad keys and axes (platform/input):
// a controller is opened when SDL reports it added (at start for those already plugged in) and
// closed when it is removed. Buttons are the keys "pad " + SDL's name ("pad a", "pad dpup",
// "pad leftshoulder"); the triggers are the keys "pad lefttrigger" and "pad righttrigger", held
// while pulled past half; the sticks are the axes "leftx", "lefty", "rightx", "righty" in -1..1
// with y up. With several pads a key is held while any pad holds it and an axis is the one
// pushed furthest. A pad removed mid-press lets go of its buttons and centres its sticks.
class DesktopGamepads {
public:
    DesktopGamepads(platform::Input& input, std::unique_ptr<GamepadDevices> devices);
    ~DesktopGamepads();
    DesktopGamepads(const DesktopGamepads&) = delete;
    DesktopGamepads& operator=(const DesktopGamepads&) = delete;

    // Passes one SDL event on; false when it is not a controller event.
    bool Handle(const SDL_Event& event);
    // Lets go of every pad button and centres the sticks (the window lost the focus; SDL sends
    // no controller events to a window in the background).
    void ReleaseAll();

    int padCount() const { return static_cast<int>(pads_.size()); }

    // The engine's key of a button ("pad a"); empty for one SDL has no name for.
    static std::string ButtonKey(SDL_GameControllerButton button);
    // A stick axis's value from SDL's range, y turned up.
    static float StickValue(SDL_GameControllerAxis axis, Sint16 value);

    static constexpr const char* kAxisNames[4] = {"leftx", "lefty", "rightx", "righty"};

private:
    struct Pad {
        std::set<std::string> held;
        std::array<float, 4> axes{}; // in the order of kAxisNames
    };
    bool HeldByAny(const std::string& key) const;
    void Press(Pad& pad, const std::string& key, bool down);
    void SetAxis(Pad& pad, int axis, float value);
    void QueueAxis(int axis);
    void Remove(SDL_JoystickID id);

    platform::Input& input_;
    std::unique_ptr<GamepadDevices> devices_;
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace desktop
