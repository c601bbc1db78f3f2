#pragma once

#include <optional>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class RectTransform;

// The base of the on-screen touch controls (Joystick, TouchPad, TouchButton): a UI widget (a
// RectTransform with a graphic that takes pointers, such as an Image) that follows one finger at
// a time. A finger that goes down on the control is tracked until it lifts; when it slides out
// of the control it is let go, unless trackOutside is on. A deactivated control lets its finger
// go, ignores pointers and reads as idle.
//
// Controls are found by controlName (the object's name unless data says otherwise) through the
// TouchControls system. The pointer handlers are public so that another control may forward
// its events to this one.
//
// Data: "controlName" (the object's name), "trackOutside" (false), "activated" (true).
class TouchControl : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // --- data
    std::string controlName;
    bool trackOutside = false; // keep tracking a finger that slides out of the control

    // --- switches
    bool activated() const { return activated_; }
    void SetActivated(bool activated);
    void SetTrackOutside(bool track) { trackOutside = track; }

    // --- the finger
    bool isTracking() const { return finger_.has_value(); }
    std::optional<int> trackedPointer() const { return finger_; }
    // Lets the tracked finger go (the control reads as idle).
    void Release();
    RectTransform* rectTransform() const;
    // Whether the control takes part now: active, enabled and activated.
    bool isLive() const { return activated_ && isActiveAndEnabled(); }

    // --- pointer events (from the event system or forwarded by another control)
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Load(Fields& fields) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The tracked finger went down at / moved to a screen point.
    virtual void OnPress(Vector2 /*screen*/) {}
    virtual void OnMove(Vector2 /*screen*/) {}
    // The finger was let go (lifted, slid out, the control deactivated).
    virtual void OnRelease() {}

private:
    void Follow(const PointerEventData& e);

    bool activated_ = true;
    std::optional<int> finger_;
    bool registered_ = false;
};

} // namespace platform
