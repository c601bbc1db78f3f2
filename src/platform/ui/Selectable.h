#pragma once

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class GameObject;
class Graphic;

// The base of controls (button, toggle, slider, text input): whether it takes input, and the
// colour tint its target graphic shows for its state (normal, highlighted under a mouse,
// pressed, disabled). The tint is applied at once on every change and each frame. A control
// that has the keys' and the d-pad's focus (FocusNavigation) shows the highlighted tint and a
// bright frame around its rectangle (a child "FocusFrame" of four bars, made at the first focus,
// which takes no pointers).
//
// Data: "interactable", "navigation" ("Automatic" | "None": whether the focus navigation stops
// on it), "transition" ("None" | "ColorTint"), "targetGraphic" (path of an
// object with a graphic; default the graphic on this object), "normalColor",
// "highlightedColor", "pressedColor", "selectedColor", "disabledColor", "colorMultiplier".
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class Navigation { Automatic, None };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.784f, 0.784f, 0.784f, 1};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
        float colorMultiplier = 1;
    };

    bool interactable = true;
    Navigation navigation = Navigation::Automatic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool isFocused() const { return focused_; }
    // Set by the focus navigation: shows or hides the focus.
    void SetFocused(bool focused);
    // Puts the tint of the current state on the target graphic.
    void ApplyTransition();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Load(Fields& fields) override;

protected:
    // The tint of a state (the colour block's colour times the multiplier).
    Color TintOf(SelectionState state) const;

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    bool focused_ = false;
    Ref<GameObject> focusFrame_;
};

} // namespace platform
