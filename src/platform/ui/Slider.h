#pragma once

#include "platform/object/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class RectTransform;

// A value between minValue and maxValue chosen by dragging along the control. Its fill (a
// widget stretched from the start to the value) and its handle (a widget placed at the value)
// follow the value. A press sets the value from the pointer's place along the handle's parent
// rectangle (else the fill's parent, else the slider's own), and dragging keeps setting it; a
// press on the handle itself keeps the handle's offset under the pointer so it does not jump.
//
// Data: Selectable's, "minValue", "maxValue", "wholeNumbers", "value", "direction"
// ("LeftToRight" | "RightToLeft" | "BottomToTop" | "TopToBottom"), "fillRect", "handleRect"
// (paths of objects with RectTransforms).
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    Direction direction() const { return direction_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    void SetDirection(Direction d);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); listeners hear of a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(ValueFromNormalized(n)); }

    // The screen point at which a press sets `value` (the middle of the track across it).
    Vector2 ScreenPointOfValue(float value) const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void OnEnable() override;
    void Load(Fields& fields) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    float ValueFromNormalized(float n) const;
    const RectTransform* Track() const;
    bool Horizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }
    bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Vector2 offset_; // pointer to handle centre at the press, in track units
};

} // namespace platform
