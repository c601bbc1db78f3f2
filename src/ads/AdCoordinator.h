#pragma once

#include <functional>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// The one entry point through which the screens ask for advertising: rewarded videos,
// interstitials and the two banners. Screens reach it through `instance` and treat an absent
// coordinator as one with nothing loaded. This build has no ad networks: nothing is ever
// loaded, a requested video reports no reward and an interstitial's continuation runs at once.
class AdCoordinator : public platform::Component {
public:
    static inline platform::Ref<AdCoordinator> instance;
    static AdCoordinator* GetInstance() { return instance.get(); }

    void Awake() override;
    void OnDestroy() override;

    // --- rewarded video: the callback runs once, with true when the reward was earned
    virtual bool IsRewardVideoLoaded();
    virtual void ShowRewardVideo(std::function<void(bool)> callBack);

    // --- interstitial: never holds the player up
    virtual bool IsInterstitialReady();
    virtual void ShowInterstitial(std::function<void()> callBack);

    // --- the standard banner
    virtual bool IsBannerLoaded();
    virtual bool ShowBanner();
    virtual void HideBanner();

    // --- the rectangle banner
    virtual bool IsBanner_Rectangle_Ready();
    virtual void ShowBanner_Banner();
    virtual void HideBanner_Banner();
};

// Whether a rewarded video can be shown now; false without a coordinator.
bool IsRewardVideoLoaded();

} // namespace game
