#include "app/desktop/DesktopInput.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace desktop {

std::string DesktopInput::KeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
    switch (key) {
    case SDLK_UNKNOWN:
        return "";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_SPACE:
        return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "return";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_DELETE:
        return "delete";
    case SDLK_TAB:
        return "tab";
    case SDLK_HOME:
        return "home";
    case SDLK_END:
        return "end";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the back key of phones and tablets
        return "escape";
    case SDLK_LSHIFT:
        return "left shift";
    case SDLK_RSHIFT:
        return "right shift";
    case SDLK_LCTRL:
        return "left ctrl";
    case SDLK_RCTRL:
        return "right ctrl";
    default:
        break;
    }
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool DesktopInput::RepeatsWhileHeld(const std::string& key) {
    return key == "backspace" || key == "delete" || key == "left" || key == "right" || key == "up" || key == "down" ||
           key == "home" || key == "end";
}

int DesktopInput::FingerPointer(SDL_FingerID finger, bool down) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!down) return -1;
    // The lowest number no finger holds.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

namespace {
platform::Vector2 Middle(const DesktopInput::Geometry& g) {
    return {static_cast<float>(g.pixelWidth) / 2, static_cast<float>(g.pixelHeight) / 2};
}
} // namespace

void DesktopInput::SetFocused(bool focused) { focused_ = focused; }

void DesktopInput::ApplyCursorLock(const Geometry& g) {
    const bool wanted = input_.cursorLocked() && focused_;
    if (wanted == captured_) return;
    const bool took =
        setRelativeMode ? setRelativeMode(wanted) : SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) == 0;
    if (!took && wanted) return; // no capture on this system: the mouse stays a pointer
    captured_ = wanted;
    // The pointer waits in the middle while captured, and comes out there when freed.
    input_.QueuePointerMove(platform::Input::kMousePointerId, Middle(g));
    platform::Log::Info(captured_ ? "mouse captured" : "mouse freed");
}

bool DesktopInput::Handle(const SDL_Event& e, const Geometry& g) {
    const float sx = static_cast<float>(g.pixelWidth) / static_cast<float>(std::max(1, g.windowWidth));
    const float sy = static_cast<float>(g.pixelHeight) / static_cast<float>(std::max(1, g.windowHeight));
    auto mouseAt = [&](int x, int y) {
        if (captured_) return Middle(g);
        return platform::Vector2{(static_cast<float>(x) + 0.5f) * sx,
                                 static_cast<float>(g.pixelHeight) - (static_cast<float>(y) + 0.5f) * sy};
    };
    auto fingerAt = [&](float x, float y) {
        return platform::Vector2{x * static_cast<float>(g.pixelWidth), (1 - y) * static_cast<float>(g.pixelHeight)};
    };
    constexpr int mouse = platform::Input::kMousePointerId;
    if (gamepads_.Handle(e)) return true;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        if (captured_) {
            input_.QueueMouseMotion({static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy});
        } else {
            input_.QueuePointerMove(mouse, mouseAt(e.motion.x, e.motion.y));
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
            // The engine makes the key "mouse 0" from the pointer itself.
            if (down)
                input_.QueuePointerDown(mouse, mouseAt(e.button.x, e.button.y));
            else
                input_.QueuePointerUp(mouse, mouseAt(e.button.x, e.button.y));
            mouseDown_ = down;
        } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
            const std::string key = e.button.button == SDL_BUTTON_RIGHT ? "mouse 1" : "mouse 2";
            if (down) {
                input_.QueueKeyDown(key);
                heldKeys_.insert(key);
            } else {
                input_.QueueKeyUp(key);
                heldKeys_.erase(key);
            }
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // A notch is a key pressed and let go at once; notches within one frame count once.
        const char* key = notches > 0 ? "wheel up" : "wheel down";
        for (int i = 0; i < std::abs(notches); ++i) {
            input_.QueueKeyDown(key);
            input_.QueueKeyUp(key);
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return true; // a finger that went down before the window saw it
        const platform::Vector2 at = fingerAt(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERDOWN) {
            input_.QueuePointerDown(id, at);
        } else if (e.type == SDL_FINGERMOTION) {
            input_.QueuePointerMove(id, at);
        } else {
            input_.QueuePointerUp(id, at);
            fingers_.erase(e.tfinger.fingerId);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::string key = KeyName(e.key.keysym.sym);
        if (key.empty()) return true;
        if (e.type == SDL_KEYUP) {
            input_.QueueKeyUp(key);
            heldKeys_.erase(key);
        } else if (!e.key.repeat) {
            input_.QueueKeyDown(key);
            heldKeys_.insert(key);
        } else if (RepeatsWhileHeld(key)) {
            // A held editing key acts again, as it does in any text box.
            input_.QueueKeyUp(key);
            input_.QueueKeyDown(key);
        }
        return true;
    }
    case SDL_TEXTINPUT:
        input_.QueueText(e.text.text);
        return true;
    case SDL_WINDOWEVENT:
        // Not input (the caller handles window events), but the capture follows the focus.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SetFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            ApplyCursorLock(g);
        }
        return false;
    default:
        return false;
    }
}

void DesktopInput::ReleaseAll() {
    for (const std::string& key : heldKeys_) input_.QueueKeyUp(key);
    heldKeys_.clear();
    for (const auto& [finger, id] : fingers_) input_.QueuePointerCancel(id);
    fingers_.clear();
    if (mouseDown_) input_.QueuePointerCancel(platform::Input::kMousePointerId);
    mouseDown_ = false;
    gamepads_.ReleaseAll();
}

} // namespace desktop
