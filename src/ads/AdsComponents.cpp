#include "ads/AdsComponents.h"

#include "ads/AdCoordinator.h"
#include "ads/rate/RateButton.h"
#include "ads/rate/RatePlane.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
    registry.Register<AdCoordinator>("AdCoordinator");
    // The rate-us panel.
    registry.Register<RatePlane>("RatePlane");
    registry.Register<RateButton>("RateButton");
}

} // namespace game
