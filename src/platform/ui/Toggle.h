#pragma once

#include "platform/object/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Graphic;
class ToggleGroup;

// An on/off control. A click flips it (when interactable); its check mark graphic is shown
// (rendererAlpha 1) while on and hidden (0) while off. In a toggle group at most one toggle is
// on: switching one on switches the others off (each reporting its change), and unless the
// group allows switching off, the last toggle that is on stays on — clicking it reports true
// again without changing anything. A toggle counts in its group while it is active and enabled.
//
// Data: Selectable's, "isOn", "graphic" (path of the check mark), "group" (path of an object
// with a ToggleGroup).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic; // the check mark

    bool isOn() const { return isOn_; }
    // Sets the value; listeners hear of a change.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Load(Fields& fields) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowMark();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    bool registered_ = false;
};

} // namespace platform
