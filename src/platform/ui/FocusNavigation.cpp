/*
 * Keeps one button or toggle focused for keys and pads, choosing it by screen geometry and
 * clicking it through the pointer's own click handler. Update runs the frame in a fixed order:
 * drop a focus that no longer holds, move, then press. Move gathers its candidates afresh each
 * time, so the focus itself is the only state kept between frames.
 */
#include "platform/ui/FocusNavigation.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toggle.h"

namespace platform {
namespace {

// The hit test, the distances and the click position all use this one point; without a
// RectTransform it is (0, 0).
Vector2 CentreOf(const Selectable& s) {
    const auto* rt = s.GetComponent<RectTransform>();
    return rt ? ScreenPointOf(*rt) : Vector2{};
}

// Whether a text input is being typed in: the arrows and "return" are its own then.
bool Typing(const EventSystem& events) {
    const GameObject* selected = events.currentSelectedGameObject();
    const auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->isFocused();
}

} // namespace

// The cheap tests come first and the raycast last. Without an EventSystem nothing can take the
// focus.
bool FocusNavigation::CanTakeFocus(const Selectable& s) const {
    if (s.navigation == Selectable::Navigation::None || !s.isActiveAndEnabled() || !s.IsInteractable()) return false;
    const Component& c = s;
    if (!ComponentCast::To<Button>(&c) && !ComponentCast::To<Toggle>(&c)) return false;
    if (!IsDrawn(s.gameObject())) return false;
    const auto* events = engine_.Find<EventSystem>();
    if (!events) return false;
    // What a pointer at its centre would click.
    return GetEventHandler<IPointerClickHandler>(events->Raycast(CentreOf(s))) == &s.gameObject();
}

std::vector<Selectable*> FocusNavigation::Candidates() const {
    std::vector<Selectable*> out;
    engine_.ForEachObjectOfType<Selectable>([&](Selectable* s) {
        if (CanTakeFocus(*s)) out.push_back(s);
    });
    return out;
}

// Returns early when nothing changes, so SetFocused is called only on a real change, the old
// holder first. CanTakeFocus is not asked here; Update applies it on its next run.
void FocusNavigation::SetFocus(Selectable* selectable) {
    if (focused_.get() == selectable) return;
    if (Selectable* old = focused_.get()) old->SetFocused(false);
    focused_ = selectable;
    if (selectable) selectable->SetFocused(true);
}

bool FocusNavigation::Move(Vector2 direction) {
    const std::vector<Selectable*> candidates = Candidates();
    Selectable* from = focused_.get();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    // With no focus the direction is ignored: the key only chooses a starting button.
    if (!from) {
        // The first press lands in the middle of things.
        const Screen& screen = engine_.Get<Screen>();
        const Vector2 centre{static_cast<float>(screen.width()) / 2, static_cast<float>(screen.height()) / 2};
        for (Selectable* s : candidates) {
            const float d = (CentreOf(*s) - centre).magnitude();
            if (d < bestScore) {
                bestScore = d;
                best = s;
            }
        }
    } else {
        const Vector2 at = CentreOf(*from);
        // Unit length keeps along and across in pixels.
        const Vector2 d = direction.normalized();
        for (Selectable* s : candidates) {
            if (s == from) continue;
            const Vector2 v = CentreOf(*s) - at;
            // Heading right, a button at offset (100, 0) scores 100, while a nearer one at (60,
            // 30) scores 60 + 2 * 30 = 120 and loses.
            const float along = v.x * d.x + v.y * d.y;
            if (along <= 1) continue; // not that way
            const float across = std::fabs(v.x * d.y - v.y * d.x);
            // Straight ahead beats nearer but off to the side.
            const float score = along + 2 * across;
            // A strict comparison, so on a tie the earlier candidate stays.
            if (score < bestScore) {
                bestScore = score;
                best = s;
            }
        }
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

// True means something had the focus, not that a handler acted on the click.
bool FocusNavigation::PressFocused() {
    Selectable* s = focused_.get();
    if (!s) return false;
    PointerEventData data;
    data.position = data.pressPosition = CentreOf(*s);
    data.pointerPress = &s->gameObject();
    ExecuteEvent<IPointerClickHandler>(&s->gameObject(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

void FocusNavigation::Update(bool pointerWentDown) {
    if (!enabled || pointerWentDown) {
        // A pointer press does not end the frame's work: an arrow pressed in the same frame starts
        // again from the screen's centre.
        SetFocus(nullptr);
        if (!enabled) return;
    }
    if (Selectable* s = focused_.get(); s && !CanTakeFocus(*s)) SetFocus(nullptr);

    const Input& input = engine_.Get<Input>();
    const EventSystem* events = engine_.Find<EventSystem>();
    // Only the keyboard keys are held back while typing; the pad keys still work.
    const bool arrows = !(events && Typing(*events));
    const struct {
        const char* pad;
        const char* key;
        Vector2 direction;
    } moves[] = {{"pad dpup", "up", {0, 1}},
                 {"pad dpdown", "down", {0, -1}},
                 {"pad dpleft", "left", {-1, 0}},
                 {"pad dpright", "right", {1, 0}}};
    // Keys that go down together each make a move, in table order, but a pad and a keyboard key
    // for the same direction make one.
    for (const auto& m : moves) {
        if (input.GetKeyDown(m.pad) || (arrows && input.GetKeyDown(m.key))) Move(m.direction);
    }
    // Read after the moves, so a press in the same frame clicks the newly focused button.
    if (input.GetKeyDown("pad a") || (arrows && input.GetKeyDown("return"))) PressFocused();
}

} // namespace platform
