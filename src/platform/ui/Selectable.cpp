#include "platform/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"

namespace platform {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::GroupsAllowInteraction(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_ || focused_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::TintOf(SelectionState state) const {
    Color c;
    switch (state) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    const float m = colors.colorMultiplier;
    return {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    g->tint =
        transition == Transition::ColorTint && isActiveAndEnabled() ? TintOf(currentSelectionState()) : Color::white();
}

void Selectable::SetFocused(bool focused) {
    focused_ = focused;
    Graphic* g = targetGraphic.get();
    if (focused && g && !focusOutline_) {
        // Drawn with the graphic's own shape, a rim of warm light around it.
        Outline* outline = g->gameObject().AddComponent<Outline>();
        outline->effectColor = {1, 0.82f, 0.25f, 1};
        outline->effectDistance = {5, 5};
        focusOutline_ = outline;
    }
    if (Outline* outline = focusOutline_.get()) outline->SetEnabled(focused);
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) engine().Get<EventSystem>().SetSelectedGameObject(&gameObject());
    pointerDown_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTransition();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyTransition();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyTransition();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (focused_) SetFocused(false);
    if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}

void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::Load(Fields& f) {
    f.Get("interactable", interactable);
    f.GetEnum("navigation", navigation, {{"Automatic", Navigation::Automatic}, {"None", Navigation::None}});
    f.GetEnum("transition", transition, {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
    f.Get("targetGraphic", targetGraphic);
    f.Get("normalColor", colors.normalColor);
    f.Get("highlightedColor", colors.highlightedColor);
    f.Get("pressedColor", colors.pressedColor);
    f.Get("selectedColor", colors.selectedColor);
    f.Get("disabledColor", colors.disabledColor);
    f.Get("colorMultiplier", colors.colorMultiplier);
}

} // namespace platform
