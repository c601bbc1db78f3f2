#include "ads/AdsComponents.h"

#include "ads/AdCoordinator.h"
#include "ads/rate/RateButton.h"
#include "ads/rate/RatePlane.h"
#include "ads/units/AdUnitBanner.h"
#include "ads/units/AdUnitInterstitial.h"
#include "ads/units/AdUnitRewarded.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
    registry.Register<AdCoordinator>("AdCoordinator");
    registry.Register<AdUnitBanner>("AdUnitBanner");
    registry.Register<AdUnitBannerRectangle>("AdUnitBannerRectangle");
    registry.Register<AdUnitInterstitial>("AdUnitInterstitial");
    registry.Register<AdUnitRewarded>("AdUnitRewarded");
    // The rate-us panel.
    registry.Register<RatePlane>("RatePlane");
    registry.Register<RateButton>("RateButton");
}

} // namespace game
