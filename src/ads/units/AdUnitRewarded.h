#pragma once

#include <functional>

#include "ads/units/AdUnit.h"

namespace platform {
class RewardedVideoAd;
}

namespace game {

// The second network's rewarded video, through the network's one shared video object. Loaded
// on its first frame; a show without a loaded video answers false at once and asks again after
// the interval (30 s). The callback of a showing runs exactly once: true when the reward came
// before the close.
class AdUnitRewarded : public AdUnit {
public:
    AdUnitRewarded() : AdUnit(30) {}

    bool _isLoaded = false;                                // a video is loaded and not yet used
    platform::RewardedVideoAd* rewardBasedVideo = nullptr; // the network's shared video object
    std::function<void(bool)> _watchCallback;              // the caller's callback of the video shown

    // The shared object's own loaded state; when there is none, starts the delayed re-request.
    bool IsAdsLoaded();
    void ShowAd(std::function<void(bool)> callBack);
    void RequestRewardBasedVideo();

    void Start() override;
    void OnDestroy() override;

protected:
    void Request() override { RequestRewardBasedVideo(); }

private:
    // Hands the open callback its answer and clears it.
    void Settle(bool rewarded);
};

} // namespace game
