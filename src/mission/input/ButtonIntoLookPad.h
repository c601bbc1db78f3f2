#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/EventSystem.h"

namespace game {

// On the fire button: passes its pointer events (begin drag, drag, down, up, exit) on unchanged
// to the mission manager's look pad, so a finger that fires also turns the view exactly as it
// would on the look pad. Nothing is passed on while the scene has no mission manager.
class ButtonIntoLookPad : public platform::Component,
                          public platform::IBeginDragHandler,
                          public platform::IDragHandler,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IPointerExitHandler {
public:
    platform::Ref<platform::GameObject> _lookTouchPad; // the look pad, found at creation

    void Awake() override;
    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnPointerDown(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;
    void OnPointerExit(platform::PointerEventData& e) override;

private:
    // The look pad while a mission manager exists, else nullptr.
    platform::GameObject* Target();
};

} // namespace game
