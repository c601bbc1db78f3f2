/*
 * Turns requests from the screens into calls on a mediation network and turns the network's events
 * back into answers. Awake settles the settings, then Start fetches the network and registers this
 * object as its listener; without a network the requests do nothing or answer false. Rewarded
 * videos go through one stored callback that is emptied as it is answered. Interstitials and the
 * mediation banner are loaded on demand: asking whether one is ready starts a load when it is not,
 * and a flag with a timer spaces the loads out. The rectangle banner is a separate component,
 * driven without the mediation network.
 */
#include "ads/AdCoordinator.h"

#include <utility>

#include "ads/AdSettings.h"
#include "ads/units/AdUnitBanner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace game {

// The value is recorded only if the data has the key, so an absent key stays distinct from an
// explicit true or false.
void AdCoordinator::Load(platform::Fields& f) {
    bool needBanner = true;
    if (f.Get("isNeedBanner", needBanner)) needBannerGiven_ = needBanner;
}

void AdCoordinator::Awake() {
    instance = this;
    const AdSettings settings = AdSettings::Read(engine().resources());
    appKey = settings.appKey;
    // The object's own data wins over the settings: false here with true in the settings gives
    // false, and no value here takes the settings' true.
    isNeedBanner = needBannerGiven_.value_or(settings.isNeedBanner);
    // Full screen is the front end's choice on the desktop; the object outlives every scene.
    engine().DontDestroyOnLoad(&gameObject());
}

void AdCoordinator::Start() {
    network_ = engine().Get<platform::Services>().mediation;
    if (network_) {
        userId = network_->AdvertisingId();
        platform::Log::Info("ads: advertising id " + userId);
        network_->ValidateIntegration();
        platform::Log::Info("ads: mediation network " + network_->Version());
        network_->SetUserId(userId);
        network_->Init(appKey);
    } else {
        platform::Log::Info("ads: no ad network in this run");
    }
    // Done before the return for a missing network, so the rectangle banner exists in such a run
    // too. A component already on the object is reused.
    _admobAds_Banner_Banner = GetComponent<AdUnitBannerRectangle>();
    if (!_admobAds_Banner_Banner) _admobAds_Banner_Banner = gameObject().AddComponent<AdUnitBannerRectangle>();
    if (!network_) return;
    network_->SetListener(this);
    // The first interstitial load is started by this check two seconds in, not by Start itself.
    Invoke([this] { CheckInterstitial(); }, 2);
    if (isNeedBanner) LoadBanner();
}

void AdCoordinator::OnDestroy() {
    // The listener is cleared only while it is still this object; one registered later by another
    // object stays. The same holds for `instance` below.
    if (network_ && network_->listener() == this) network_->SetListener(nullptr);
    SettleRewardVideo(false);
    if (instance.get() == this) instance.reset();
}

void AdCoordinator::OnApplicationPause(bool paused) {
    if (network_) network_->OnApplicationPause(paused);
    if (paused) {
        platform::Log::Info("Game Pause 一切停止");
        return;
    }
    // Coming back ends any pause or slow motion held through the time scale. (The orientation
    // fix of a phone has nothing to do on a landscape window.)
    engine().time().timeScale = 1;
    platform::Log::Info("Game Enter 一切开始");
}

// --- rewarded video

bool AdCoordinator::IsRewardVideoLoaded() { return network_ && network_->IsRewardedVideoAvailable(); }

void AdCoordinator::ShowRewardVideo(std::function<void(bool)> callBack) {
    // One request is open at a time; the one it replaces gets its answer now, not never.
    SettleRewardVideo(false);
    // Stored before the show call, so an event raised during that call already finds it.
    rewardVideoCallBack = std::move(callBack);
    if (network_ && network_->IsRewardedVideoAvailable()) {
        network_->ShowRewardedVideo();
        return;
    }
    platform::Log::Info("ads: no rewarded video available");
    SettleRewardVideo(false);
}

void AdCoordinator::SettleRewardVideo(bool rewarded) {
    // The slot is emptied before the call, so the callback may open a new request without losing
    // it. It also makes the first outcome final: a reward answers true, and the close event after
    // it finds nothing to answer.
    if (auto callBack = std::exchange(rewardVideoCallBack, nullptr)) callBack(rewarded);
}

void AdCoordinator::OnRewardedVideoRewarded(const std::string& placement) {
    platform::Log::Info("ads: rewarded for " + placement);
    SettleRewardVideo(true);
}

void AdCoordinator::OnRewardedVideoClosed() { SettleRewardVideo(false); }

void AdCoordinator::OnRewardedVideoShowFailed(const std::string& error) {
    platform::Log::Warning("ads: the rewarded video failed to show: " + error);
    SettleRewardVideo(false);
}

void AdCoordinator::OnRewardedVideoAvailabilityChanged(bool available) {
    platform::Log::Info(std::string("ads: rewarded video ") + (available ? "available" : "unavailable"));
}

// --- interstitial

bool AdCoordinator::IsInterstitialReady() {
    if (network_ && network_->IsInterstitialReady()) return true;
    // A false answer has a side effect: it starts a load, unless the 30 s guard is still running.
    LoadInterstitial();
    return false;
}

void AdCoordinator::LoadInterstitial() {
    if (!network_ || !isCanReloadInterstitial || network_->IsInterstitialReady()) return;
    isCanReloadInterstitial = false;
    network_->LoadInterstitial();
    // Tries again every 30 s until one is ready.
    Invoke(
        [this] {
            // The flag must open first, or the call below would return at once. If an interstitial
            // is ready by then, the flag stays open and no new timer is set, which ends the
            // retries.
            isCanReloadInterstitial = true;
            LoadInterstitial();
        },
        kReloadGuard);
}

void AdCoordinator::ShowInterstitial(std::function<void()> callBack) {
    if (callBack) callBack();
}

void AdCoordinator::OnInterstitialShowFailed(const std::string& error) {
    platform::Log::Warning("ads: the interstitial failed to show: " + error);
    AfterInterstitial();
}

void AdCoordinator::AfterInterstitial() {
    CheckInterstitial();
    if (auto callBack = std::exchange(InterstitialCallBack, nullptr)) callBack();
}

// --- the mediation banner

void AdCoordinator::LoadBanner() {
    if (!network_) return;
    if (isCanReloadBanner) {
        isCanReloadBanner = false;
        network_->DestroyBanner();
        network_->LoadBanner(platform::AdSize::MediumRectangle, platform::AdPosition::Top);
        network_->HideBanner();
    }
    // A nonzero id means a guard is already pending, so repeated calls share one timer. A call at
    // 0 s loads, one at 10 s does nothing, and one after 30 s loads again; the timer itself loads
    // nothing.
    if (bannerGuard_ == 0) {
        bannerGuard_ = Invoke(
            [this] {
                // Cleared so that the next load can set its own guard; otherwise the flag would
                // stay false after it.
                bannerGuard_ = 0;
                isCanReloadBanner = true;
            },
            kReloadGuard);
    }
}

bool AdCoordinator::IsBannerLoaded() {
    if (isBannerLoaded) return true;
    // Polling is what retries a failed banner, at most once per guard period.
    if (isNeedBanner) LoadBanner();
    return false;
}

bool AdCoordinator::ShowBanner() {
    if (!isBannerLoaded || !network_) return false;
    network_->DisplayBanner();
    return true;
}

void AdCoordinator::HideBanner() {
    if (network_) network_->HideBanner();
}

void AdCoordinator::OnBannerLoaded() {
    isBannerLoaded = true;
    // Needs no null check: this object becomes a listener only after Start has found a network.
    network_->HideBanner(); // held hidden until a screen shows it
}

void AdCoordinator::OnBannerLoadFailed(const std::string& error) {
    isBannerLoaded = false;
    platform::Log::Warning("ads: the banner failed to load: " + error);
}

// --- the rectangle banner

bool AdCoordinator::IsBanner_Rectangle_Ready() {
    // The reference is empty until Start has run, and the answer is then false.
    AdUnitBannerRectangle* banner = _admobAds_Banner_Banner.get();
    return banner && banner->IsAdsLoaded();
}

void AdCoordinator::ShowBanner_Banner() {
    if (AdUnitBannerRectangle* banner = _admobAds_Banner_Banner.get()) banner->Show(platform::AdPosition::Top);
}

void AdCoordinator::HideBanner_Banner() {
    if (AdUnitBannerRectangle* banner = _admobAds_Banner_Banner.get()) banner->Hide();
}

bool IsRewardVideoLoaded() {
    AdCoordinator* ads = AdCoordinator::GetInstance();
    return ads && ads->IsRewardVideoLoaded();
}

} // namespace game
