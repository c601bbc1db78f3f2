#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform {

// The events of one ad object of the second network. They come on the main thread, in the
// frame, never inside the call that asked; an object destroyed first gets none.
struct AdEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
};

// A banner view: made for one ad unit, size and position, held hidden until shown.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;

    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(AdPosition position) = 0;
};

// A full-screen interstitial of one ad unit.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents events;

    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The network's one shared rewarded-video object.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    AdEvents events;
    std::function<void()> onStarted;
    // The viewer earned the reward.
    std::function<void()> onRewarded;
    // A show that could not start (no closed event follows).
    std::function<void(const std::string& message)> onFailedToShow;

    virtual void LoadAd(const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The second ad network: banner views, interstitials and the rewarded video. A studio plugs
// its real network in behind this interface.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;
};

} // namespace platform
