/*
 * Makes an arrow blink by swapping its image between full and lowered alpha on a repeating timer
 * that runs while the component is enabled.
 */
#include "menus/mapchoose/ArrowColor.h"

#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace game {

void ArrowColor::Load(platform::Fields& f) { f.Get("isToUnOpaque", isToUnOpaque); }

void ArrowColor::Awake() { _changeColorImg = GetComponent<platform::Image>(); }

void ArrowColor::OnEnable() {
    _changeTimes = 0;
    InvokeRepeating([this] { ChangeColor(); }, kPeriod, kPeriod);
}

void ArrowColor::OnDisable() { CancelInvoke(); }

// With isToUnOpaque set, blink 0 is dim and blink 1 bright; cleared, the two swap.
bool ArrowColor::IsDim(int changeTimes) const { return (changeTimes % 2 == 0) == isToUnOpaque; }

void ArrowColor::ChangeColor() {
    // Dim is white with 150/255 taken off its alpha.
    if (_changeColorImg) _changeColorImg->color = platform::Color{1, 1, 1, IsDim(_changeTimes) ? 105.0f / 255 : 1.0f};
    ++_changeTimes;
}

} // namespace game
