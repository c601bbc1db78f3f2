#include "ads/AdCoordinator.h"

namespace game {

void AdCoordinator::Awake() { instance = this; }

void AdCoordinator::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

bool AdCoordinator::IsRewardVideoLoaded() { return false; }

void AdCoordinator::ShowRewardVideo(std::function<void(bool)> callBack) {
    if (callBack) callBack(false);
}

bool AdCoordinator::IsInterstitialReady() { return false; }

void AdCoordinator::ShowInterstitial(std::function<void()> callBack) {
    if (callBack) callBack();
}

bool AdCoordinator::IsBannerLoaded() { return false; }
bool AdCoordinator::ShowBanner() { return false; }
void AdCoordinator::HideBanner() {}

bool AdCoordinator::IsBanner_Rectangle_Ready() { return false; }
void AdCoordinator::ShowBanner_Banner() {}
void AdCoordinator::HideBanner_Banner() {}

bool IsRewardVideoLoaded() {
    AdCoordinator* ads = AdCoordinator::GetInstance();
    return ads && ads->IsRewardVideoLoaded();
}

} // namespace game
