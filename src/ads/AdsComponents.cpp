#include "ads/AdsComponents.h"

#include "ads/AdCoordinator.h"
#include "ads/promotion/AdHighlyRecommented.h"
#include "ads/promotion/AdsPromotionIcon.h"
#include "ads/promotion/BlingGif.h"
#include "ads/promotion/MoreGameBtn.h"
#include "ads/promotion/MoreGameItem.h"
#include "ads/promotion/MoreGamePlane.h"
#include "ads/promotion/PromotionGameManager.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
    registry.Register<AdCoordinator>("AdCoordinator");
    registry.Register<PromotionGameManager>("PromotionGameManager");
    registry.Register<AdHighlyRecommented>("AdHighlyRecommented");
    registry.Register<BlingGif>("BlingGif");
    using namespace BrindleFramework::Services::Promotion;
    registry.Register<MoreGamePlane>("MoreGamePlane");
    registry.Register<MoreGameItem>("MoreGameItem");
    registry.Register<MoreGameBtn>("MoreGameBtn");
    registry.Register<AdsPromotionIcon>("AdsPromotionIcon");
}

} // namespace game
