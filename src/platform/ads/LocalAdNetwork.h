#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/LocalAdSettings.h"
#include "platform/ads/MediationNetwork.h"
#include "platform/ads/VideoOverlay.h"
#include "platform/engine/EngineSystem.h"

namespace platform {

class BannerArt;
class LocalBannerView;
class LocalInterstitial;

// A simulated ad network on this machine that plays both networks' parts: a load is answered
// `latency` seconds later, filled with the share `fill`; a shown video opens its own window
// (VideoOverlay) and fails to show with the share `fail`; banners are drawn at their positions
// from templates. Every event comes through the frame (in the routines' phase, unscaled time),
// never inside the call that asked. Draws use the engine's random source, and only where a
// share lies strictly between 0 and 1, so a run repeats from its seed and settings of 0 or 1
// draw nothing.
//
// A test or the driver may decide what comes next: whether a format has ads at all, and how the
// next shown video ends.
class LocalAdNetwork final : public EngineSystem, public MediationNetwork, public AdNetwork {
public:
    enum class Format { Banner, Interstitial, Rewarded };
    enum class Ending { Reward, Close, Fail };

    explicit LocalAdNetwork(Engine& engine);
    ~LocalAdNetwork() override;

    void Configure(LocalAdSettings settings) { settings_ = std::move(settings); }
    const LocalAdSettings& settings() const { return settings_; }

    // --- what comes next
    // true: every load of the format fills; false: what is loaded and not yet shown is withdrawn
    // and every load fails; nothing: the settings decide again.
    void SetAvailable(Format format, std::optional<bool> available);
    // How the next shown video ends: watched to the end and closed (Reward), skipped once it may
    // be (Close), or failing to show (Fail). Without one, the viewer's taps decide.
    void SetNextVideoEnding(Ending ending) { nextEnding_ = ending; }

    // --- what it holds and shows now
    struct Requests {
        int banner = 0;       // mediation banner loads
        int bannerView = 0;   // banner views' loads (the second network)
        int interstitial = 0; // both networks
        int rewarded = 0;     // both networks
    };
    const Requests& requests() const { return requests_; }
    bool mediationBannerShown() const;
    bool bannerViewShown() const; // any of the second network's banner views
    bool rewardedLoaded() const { return mediationRewarded_.available || secondRewarded_.loaded; }
    bool interstitialLoaded() const;
    bool videoShowing() const { return overlay_.isOpen(); }
    // Presses the video window's buttons (the desktop and scripts tap them instead).
    VideoOverlay& overlay() { return overlay_; }

    // --- MediationNetwork
    void SetListener(MediationListener* listener) override { listener_ = listener; }
    MediationListener* listener() const override { return listener_; }
    std::string AdvertisingId() override;
    std::string Version() const override;
    void ValidateIntegration() override;
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool paused) override;
    void LoadBanner(AdSize size, AdPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool IsInterstitialReady() const override { return mediationInterstitial_.loaded; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return mediationRewarded_.available; }
    void ShowRewardedVideo() override;

    // --- AdNetwork
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override;

    void RunPhase(FramePhase phase) override;

    // --- used by the network's own ad objects
    // Runs `call` `delay` seconds of unscaled time from now, in a later frame's phase, in the
    // order asked; one whose `alive` token has gone by then is dropped.
    void Later(double delay, std::function<void()> call);
    void Later(double delay, std::function<void()> call, const std::shared_ptr<int>& alive);
    // Whether a load answered now fills.
    bool Fills(Format format);
    void CountRequest(int Requests::*counter) { ++(requests_.*counter); }
    const std::string& BannerTemplate(AdSize size) const;

private:
    struct Loadable {
        bool loading = false;
        bool loaded = false;
        bool available = false; // the mediation rewarded video's availability as last reported
    };
    struct Pending {
        double due;
        unsigned long long order;
        std::function<void()> call;
        std::optional<std::weak_ptr<int>> alive; // the ad object it answers, if any
    };
    class SecondRewarded;
    // One showing of a video: what its network reports at each step.
    struct Showing {
        std::function<void()> onOpened, onEnded, onRewarded, onClosed;
        std::function<void(const std::string&)> onFailed;
    };

    // Opens the video window, or reports the failure in the next frame; false when it failed.
    bool BeginShowing(Showing showing);
    void LoadMediationRewarded(double delay);
    void SetMediationRewardedAvailable(bool available);
    template <class Event>
    void Notify(Event event) {
        if (listener_) event(*listener_);
    }

    LocalAdSettings settings_;
    MediationListener* listener_ = nullptr;
    std::string appKey_, userId_;
    bool initialised_ = false;
    bool paused_ = false;
    std::optional<bool> forced_[3];
    std::optional<Ending> nextEnding_;
    std::optional<Ending> scriptedEnding_; // how the video on screen ends, if decided
    AdPosition bannerPosition_ = AdPosition::Top;
    Requests requests_;

    Loadable mediationBanner_, mediationInterstitial_, mediationRewarded_;
    std::unique_ptr<BannerArt> mediationBannerArt_;
    std::unique_ptr<SecondRewarded> secondRewardedObject_;
    Loadable secondRewarded_;
    std::vector<LocalBannerView*> views_;           // every live banner view, to withdraw and report
    std::vector<LocalInterstitial*> interstitials_; // every live interstitial
    friend class LocalBannerView;
    friend class LocalInterstitial;

    VideoOverlay overlay_;
    std::vector<Pending> pending_;
    unsigned long long nextOrder_ = 0;
};

} // namespace platform
