/*
 * Puts the advertising component types into a registry under string names and connects the core
 * windows to the banners. The strings are separate from the C++ names, so renaming a class leaves
 * its registered name alone. The banner source is a function, not a pointer: it asks for the
 * coordinator each time it is called, so it can be set here before one exists.
 */
#include "ads/AdsComponents.h"

#include "ads/AdCoordinator.h"
#include "ads/promotion/AdHighlyRecommented.h"
#include "ads/promotion/AdsPromotionIcon.h"
#include "ads/promotion/BlingGif.h"
#include "ads/promotion/MoreGameBtn.h"
#include "ads/promotion/MoreGameItem.h"
#include "ads/promotion/MoreGamePlane.h"
#include "ads/promotion/PromotionGameManager.h"
#include "ads/rate/RateButton.h"
#include "ads/rate/RatePlane.h"
#include "ads/units/AdUnitBanner.h"
#include "ads/units/AdUnitInterstitial.h"
#include "ads/units/AdUnitRewarded.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
    registry.Register<AdCoordinator>("AdCoordinator");
    // The core windows reach the coordinator's banners through this.
    Banners::SetSource([]() -> Banners* { return AdCoordinator::GetInstance(); });
    registry.Register<AdUnitBanner>("AdUnitBanner");
    registry.Register<AdUnitBannerRectangle>("AdUnitBannerRectangle");
    registry.Register<AdUnitInterstitial>("AdUnitInterstitial");
    registry.Register<AdUnitRewarded>("AdUnitRewarded");
    // The rate-us panel.
    registry.Register<RatePlane>("RatePlane");
    registry.Register<RateButton>("RateButton");
    // The makers' other games.
    registry.Register<PromotionGameManager>("PromotionGameManager");
    registry.Register<AdHighlyRecommented>("AdHighlyRecommented");
    registry.Register<BlingGif>("BlingGif");
    using namespace BrindleFramework::Services::Promotion;
    // These four come from the namespace opened just above, but their registered names carry no
    // prefix, so they share one set of names with the types before them.
    registry.Register<MoreGamePlane>("MoreGamePlane");
    registry.Register<MoreGameItem>("MoreGameItem");
    registry.Register<MoreGameBtn>("MoreGameBtn");
    registry.Register<AdsPromotionIcon>("AdsPromotionIcon");
}

} // namespace game
