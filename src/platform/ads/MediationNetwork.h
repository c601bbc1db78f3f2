#pragma once

#include <string>

#include "platform/ads/AdTypes.h"

namespace platform {

// What the mediation network reports. Every call comes on the main thread, in the frame, never
// inside the call that asked for it; the default versions ignore the event.
class MediationListener {
public:
    virtual ~MediationListener() = default;

    // --- banner
    virtual void OnBannerLoaded() {}
    virtual void OnBannerLoadFailed(const std::string& /*error*/) {}
    virtual void OnBannerClicked() {}
    // --- interstitial
    virtual void OnInterstitialReady() {}
    virtual void OnInterstitialLoadFailed(const std::string& /*error*/) {}
    virtual void OnInterstitialShowSucceeded() {}
    virtual void OnInterstitialShowFailed(const std::string& /*error*/) {}
    virtual void OnInterstitialClosed() {}
    // --- rewarded video
    virtual void OnRewardedVideoAvailabilityChanged(bool /*available*/) {}
    virtual void OnRewardedVideoOpened() {}
    virtual void OnRewardedVideoEnded() {}
    // The viewer earned the reward of `placement`.
    virtual void OnRewardedVideoRewarded(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoClosed() {}
    virtual void OnRewardedVideoShowFailed(const std::string& /*error*/) {}
};

// The ad mediation network: one banner, interstitials and rewarded videos. It loads rewarded
// videos on its own once initialised (and again after each one shown); banners and
// interstitials load when asked. A studio plugs its real network in behind this interface.
class MediationNetwork {
public:
    virtual ~MediationNetwork() = default;

    // The one listener of the network's events; nullptr: none.
    virtual void SetListener(MediationListener* listener) = 0;
    virtual MediationListener* listener() const = 0;

    // --- set-up
    virtual std::string AdvertisingId() = 0;
    virtual std::string Version() const = 0;
    // Logs whether the network is set up right (a diagnostic).
    virtual void ValidateIntegration() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Init(const std::string& appKey) = 0;
    // The application went to the background (true) or came back.
    virtual void OnApplicationPause(bool paused) = 0;

    // --- banner (loaded hidden until displayed)
    virtual void LoadBanner(AdSize size, AdPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // --- interstitial
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    // --- rewarded video
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
};

} // namespace platform
