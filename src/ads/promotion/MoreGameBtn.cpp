/*
 * Gives the button on its own object a click that opens the publisher's search in the store.
 */
#include "ads/promotion/MoreGameBtn.h"

#include "ads/OpenStore.h"
#include "core/ui/EventTriggerListener.h"
#include "platform/ui/Button.h"

namespace BrindleFramework::Services::Promotion {

void MoreGameBtn::Start() {
    _moreGameBtn = GetComponent<platform::Button>();
    game::EventTriggerListener::OnClickAddListener(_moreGameBtn.get(), [] { game::OpenStore::OpenGameCompany(); });
}

} // namespace BrindleFramework::Services::Promotion
