#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class MobileInput;
} // namespace platform

namespace game {

// What a desktop player expects besides the on-screen controls (whose walk keys W A S D and the
// arrows the kit reads itself): the left mouse button fires when pressed over the view rather
// than a widget, 1 to 9 wield the inventory's weapons in order, G takes the grenade (the mouse
// looks through MouseLook). Keys and buttons come from the engine's input, so the headless game
// ignores them.
class KeyboardMouseInput : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsFiring() const { return firing_; }

private:
    void Attach();
    void Detach();

    platform::Ref<platform::MobileInput> input_;
    platform::ButtonSource::Id fireSource_ = 0;
    bool firing_ = false;
};

} // namespace game
