#include "app/desktop/DesktopGamepads.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace desktop {
namespace {

// SDL's game controllers, kept open by instance id.
class SdlGamepadDevices : public GamepadDevices {
public:
    ~SdlGamepadDevices() override {
        for (const auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    }

    std::optional<SDL_JoystickID> Open(int deviceIndex) override {
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) {
            platform::Log::Error(std::string("cannot open the game controller: ") + SDL_GetError());
            return std::nullopt;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (open_.contains(id)) {
            SDL_GameControllerClose(controller); // SDL counts opens: one is kept
        } else {
            open_[id] = controller;
            const char* name = SDL_GameControllerName(controller);
            platform::Log::Info(std::string("game controller: ") + (name ? name : "unnamed"));
        }
        return id;
    }

    void Close(SDL_JoystickID id) override {
        auto it = open_.find(id);
        if (it == open_.end()) return;
        SDL_GameControllerClose(it->second);
        open_.erase(it);
    }

private:
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

constexpr Sint16 kTriggerHalf = 16384; // of 32767
constexpr const char* kLeftTrigger = "pad lefttrigger";
constexpr const char* kRightTrigger = "pad righttrigger";

} // namespace

std::unique_ptr<GamepadDevices> GamepadDevices::Sdl() { return std::make_unique<SdlGamepadDevices>(); }

DesktopGamepads::DesktopGamepads(platform::Input& input, std::unique_ptr<GamepadDevices> devices)
    : input_(input), devices_(std::move(devices)) {}

DesktopGamepads::~DesktopGamepads() {
    for (const auto& [id, pad] : pads_) devices_->Close(id);
}

std::string DesktopGamepads::ButtonKey(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name && *name ? std::string("pad ") + name : std::string();
}

float DesktopGamepads::StickValue(SDL_GameControllerAxis axis, Sint16 value) {
    const float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    // SDL's y grows downwards; the engine's goes up.
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

bool DesktopGamepads::HeldByAny(const std::string& key) const {
    return std::any_of(pads_.begin(), pads_.end(), [&](const auto& p) { return p.second.held.contains(key); });
}

void DesktopGamepads::Press(Pad& pad, const std::string& key, bool down) {
    if (down) {
        if (pad.held.contains(key)) return;
        if (!HeldByAny(key)) input_.QueueKeyDown(key);
        pad.held.insert(key);
    } else {
        if (pad.held.erase(key) == 0) return;
        if (!HeldByAny(key)) input_.QueueKeyUp(key);
    }
}

void DesktopGamepads::QueueAxis(int axis) {
    float furthest = 0;
    for (const auto& [id, pad] : pads_) {
        const float v = pad.axes[static_cast<size_t>(axis)];
        if (std::fabs(v) > std::fabs(furthest)) furthest = v;
    }
    input_.QueuePadAxis(kAxisNames[axis], furthest);
}

void DesktopGamepads::SetAxis(Pad& pad, int axis, float value) {
    float& slot = pad.axes[static_cast<size_t>(axis)];
    if (slot == value) return;
    slot = value;
    QueueAxis(axis);
}

void DesktopGamepads::Remove(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    const Pad gone = std::move(it->second);
    pads_.erase(it);
    devices_->Close(id);
    for (const std::string& key : gone.held) {
        if (!HeldByAny(key)) input_.QueueKeyUp(key);
    }
    for (int axis = 0; axis < 4; ++axis) QueueAxis(axis);
    input_.QueuePadConnected(!pads_.empty());
}

bool DesktopGamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        const std::optional<SDL_JoystickID> id = devices_->Open(e.cdevice.which); // a device index here
        if (id && !pads_.contains(*id)) {
            pads_[*id] = Pad{};
            input_.QueuePadConnected(true);
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        Remove(e.cdevice.which); // an instance id here
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        if (it == pads_.end()) return true; // a pad that was not opened
        const std::string key = ButtonKey(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!key.empty()) Press(it->second, key, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return true;
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            Press(it->second, axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? kLeftTrigger : kRightTrigger,
                  e.caxis.value > kTriggerHalf);
        } else if (axis >= SDL_CONTROLLER_AXIS_LEFTX && axis <= SDL_CONTROLLER_AXIS_RIGHTY) {
            SetAxis(it->second, static_cast<int>(axis), StickValue(axis, e.caxis.value));
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

void DesktopGamepads::ReleaseAll() {
    for (auto& [id, pad] : pads_) {
        for (const std::string& key : pad.held) input_.QueueKeyUp(key);
        pad.held.clear();
        pad.axes = {};
    }
    for (int axis = 0; axis < 4; ++axis) input_.QueuePadAxis(kAxisNames[axis], 0);
}

} // namespace desktop
