#include "platform/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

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

namespace {

// Four bars of warm light just outside a widget's rectangle.
GameObject* MakeFocusFrame(Engine& engine, Transform& parent) {
    constexpr float kWidth = 5; // canvas units
    constexpr Color kLight{1, 0.82f, 0.25f, 1};
    GameObject* frame = engine.CreateGameObject("FocusFrame", &parent);
    auto* rt = frame->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    const struct {
        Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    } bars[] = {
        {{0, 1}, {1, 1}, {-kWidth, 0}, {kWidth, kWidth}},  // top
        {{0, 0}, {1, 0}, {-kWidth, -kWidth}, {kWidth, 0}}, // bottom
        {{0, 0}, {0, 1}, {-kWidth, 0}, {0, 0}},            // left
        {{1, 0}, {1, 1}, {0, 0}, {kWidth, 0}},             // right
    };
    for (const auto& b : bars) {
        GameObject* bar = engine.CreateGameObject("Bar", &frame->transform());
        auto* brt = bar->AddComponent<RectTransform>();
        brt->SetAnchorMin(b.anchorMin);
        brt->SetAnchorMax(b.anchorMax);
        brt->SetOffsetMin(b.offsetMin);
        brt->SetOffsetMax(b.offsetMax);
        auto* image = bar->AddComponent<Image>();
        image->color = kLight;
        image->raycastTarget = false;
    }
    return frame;
}

} // namespace

void Selectable::SetFocused(bool focused) {
    focused_ = focused;
    if (focused && !focusFrame_) focusFrame_ = MakeFocusFrame(engine(), transform());
    if (GameObject* frame = focusFrame_.get()) frame->SetActive(focused);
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
