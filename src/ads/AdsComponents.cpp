#include "ads/AdsComponents.h"

#include "ads/AdCoordinator.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) { registry.Register<AdCoordinator>("AdCoordinator"); }

} // namespace game
