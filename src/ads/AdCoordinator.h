#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/ui/Banners.h"
#include "platform/ads/MediationNetwork.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class AdUnitBannerRectangle;

// The one entry point through which the screens ask for advertising: rewarded videos,
// interstitials, the mediation banner and the second network's rectangle banner. It lives on
// the persistent root, so one coordinator serves the whole run; screens reach it through
// `instance` and treat an absent coordinator as one with nothing loaded. Without a mediation
// network (Services::mediation) nothing is ever loaded.
//
// Data: "isNeedBanner" (default: Config/Ads). The application key comes from Config/Ads.
class AdCoordinator : public platform::Component, public Banners, private platform::MediationListener {
public:
    static inline platform::Ref<AdCoordinator> instance;
    static AdCoordinator* GetInstance() { return instance.get(); }

    // --- state (in the order of the design)
    std::string appKey;                                           // the mediation application key (a setting)
    std::string userId = "userId";                                // replaced at start by the advertising id
    bool isNeedBanner = true;                                     // whether the mediation banner is set up
    platform::Ref<AdUnitBannerRectangle> _admobAds_Banner_Banner; // the rectangle banner on this object
    bool isBannerLoaded = false;                                  // a mediation banner is loaded (held hidden)
    bool isCanReloadBanner = true;                                // false for 30 s after each banner load
    std::function<void()> InterstitialCallBack;                   // the continuation of an interstitial shown
    bool isCanReloadInterstitial = true;                          // false for 30 s after each interstitial load
    std::function<void(bool)> rewardVideoCallBack;                // the open rewarded-video request's callback

    // Seconds a banner or interstitial load blocks the next one.
    static constexpr float kReloadGuard = 30;

    // --- lifecycle: Awake registers `instance` and keeps the object across scenes; Start sets
    // the network up (initialisation); OnDestroy answers an open video request with false.
    void Load(platform::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // --- rewarded video: the callback runs exactly once per request, with true only when the
    // reward was earned; a request replaced by a later one is answered false at once
    virtual bool IsRewardVideoLoaded();
    virtual void ShowRewardVideo(std::function<void(bool)> callBack);

    // --- interstitial: never holds the player up
    virtual bool IsInterstitialReady();
    virtual void ShowInterstitial(std::function<void()> callBack);

    // --- the mediation banner, held hidden until shown
    bool IsBannerLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;

    // --- the rectangle banner
    virtual bool IsBanner_Rectangle_Ready();
    virtual void ShowBanner_Banner();
    void HideBanner_Banner() override;

private:
    void LoadBanner();
    void LoadInterstitial();
    void CheckInterstitial() { IsInterstitialReady(); }
    void SettleRewardVideo(bool rewarded);
    void AfterInterstitial();

    // --- the mediation network's events
    void OnBannerLoaded() override;
    void OnBannerLoadFailed(const std::string& error) override;
    void OnInterstitialShowSucceeded() override { AfterInterstitial(); }
    void OnInterstitialShowFailed(const std::string& error) override;
    void OnInterstitialClosed() override { AfterInterstitial(); }
    void OnRewardedVideoRewarded(const std::string& placement) override;
    void OnRewardedVideoClosed() override;
    void OnRewardedVideoShowFailed(const std::string& error) override;
    void OnRewardedVideoAvailabilityChanged(bool available) override;

    platform::MediationNetwork* network_ = nullptr; // set at Start; nullptr: no ads
    platform::InvokeId bannerGuard_ = 0;            // the pending end of the banner's reload guard
    std::optional<bool> needBannerGiven_;           // isNeedBanner as the object's data gives it
};

// Whether a rewarded video can be shown now; false without a coordinator.
bool IsRewardVideoLoaded();

} // namespace game
