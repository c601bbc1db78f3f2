#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

// A control that runs its listeners when clicked (pressed and released over it). A button that
// is not interactable (or under a canvas group that is not) takes the press but runs nothing.
//
// Data: Selectable's.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Clicks the button as a pointer would (nothing when inactive or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& e) override;
};

} // namespace platform
