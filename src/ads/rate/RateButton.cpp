/*
 * A press hands this star's number to the rate-us panel, which is looked up at that moment, so
 * without a panel the press does nothing.
 */
#include "ads/rate/RateButton.h"

#include "ads/rate/RatePlane.h"
#include "core/ui/EventTriggerListener.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"

namespace game {

void RateButton::Load(platform::Fields& f) { f.GetRange("starNum", starNum, 1, 5); }

void RateButton::Awake() {
    btn = GetComponent<platform::Button>();
    EventTriggerListener::OnClickAddListener(btn.get(), [this] {
        if (RatePlane* plane = RatePlane::instance.get()) plane->UpdateStarNumState(starNum);
    });
}

} // namespace game
