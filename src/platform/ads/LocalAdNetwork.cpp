/*
 * Plays two ad networks from one queue of timed calls. Requests change flags or push a call with
 * Later; RunPhase runs the calls that have come due, which settle loads through Fills and report
 * to the listener or to an ad object's handlers. Banners are windows made from templates, while
 * interstitials are only a pair of events. The rewarded videos of both networks meet in
 * BeginShowing, which shares one overlay window and one scripted ending between them. The
 * mediation side keeps its own supply of videos going, whereas the second network loads when
 * asked.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Template.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

constexpr const char* kNoFill = "No fill";

// How a load of the second network's unit `unitId` ends: its loaded event, or its failed one.
// The handler is copied first, so one may replace itself while it runs.
void AnswerLoad(const AdEvents& events, bool loaded, const std::string& unitId) {
    if (loaded) {
        if (auto f = events.onLoaded) f();
    } else if (auto f = events.onFailedToLoad) {
        f(kNoFill + (" (" + unitId + ")"));
    }
}

// The anchor (and pivot) of a named screen position, as fractions of the screen.
Vector2 AnchorOf(AdPosition position) {
    // The y fraction runs from 0 at the bottom to 1 at the top. Using the same point as pivot puts
    // the banner's own corner on the screen's: TopRight gives (1, 1), so the picture ends at the
    // edge.
    switch (position) {
    case AdPosition::Top:
        return {0.5f, 1};
    case AdPosition::Bottom:
        return {0.5f, 0};
    case AdPosition::TopLeft:
        return {0, 1};
    case AdPosition::TopRight:
        return {1, 1};
    case AdPosition::BottomLeft:
        return {0, 0};
    case AdPosition::BottomRight:
        return {1, 0};
    case AdPosition::Center:
        return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

} // namespace

// The picture of one banner on the screen: a window made from the size's template, whose
// "Image_Banner" sits at the banner's position. Made when first shown; gone with its owner.
class BannerArt {
public:
    BannerArt(Engine& engine, std::string templatePath) : engine_(engine), templatePath_(std::move(templatePath)) {}
    ~BannerArt() {
        if (GameObject* root = root_.get()) engine_.Destroy(root);
    }
    BannerArt(const BannerArt&) = delete;
    BannerArt& operator=(const BannerArt&) = delete;

    void Show(AdPosition position) {
        // Made at the first showing, not at the load, so a banner that never fills costs no
        // window. After a failed Make the next Show tries again.
        if (!root_) Make();
        GameObject* root = root_.get();
        if (!root) return;
        if (RectTransform* banner = banner_.get()) {
            const Vector2 anchor = AnchorOf(position);
            banner->SetAnchorMin(anchor);
            banner->SetAnchorMax(anchor);
            banner->SetPivot(anchor);
            // With a zero offset the anchor alone places the banner, whatever offset the template
            // carried.
            banner->SetAnchoredPosition({0, 0});
        }
        root->SetActive(true);
    }
    void Hide() {
        if (GameObject* root = root_.get()) root->SetActive(false);
    }
    bool shown() const {
        const GameObject* root = root_.get();
        return root && root->activeSelf();
    }

private:
    void Make() {
        const auto source = engine_.resources().Load<Template>(templatePath_);
        GameObject* root = source ? engine_.Instantiate(*source) : nullptr;
        if (!root) {
            Log::Error("ads: no banner template \"" + templatePath_ + "\"");
            return;
        }
        engine_.DontDestroyOnLoad(root);
        root_ = root;
        if (Transform* t = root->transform().Find("Image_Banner"))
            banner_ = t->gameObject().GetComponent<RectTransform>();
        if (!banner_) Log::Error("ads: the banner template \"" + templatePath_ + "\" has no Image_Banner");
    }

    Engine& engine_;
    std::string templatePath_;
    Ref<GameObject> root_;
    Ref<RectTransform> banner_;
};

// --- the second network's ad objects

class LocalBannerView final : public BannerView {
public:
    LocalBannerView(LocalAdNetwork& network, std::string unitId, AdSize size, AdPosition position)
        : network_(network), unitId_(std::move(unitId)), position_(position),
          art_(network.engine(), network.BannerTemplate(size)) {
        // The network keeps plain pointers to live views, to withdraw them and ask which are
        // shown. The destructor removes this one again, so a view must be destroyed before the
        // network.
        network_.views_.push_back(this);
    }
    ~LocalBannerView() override { std::erase(network_.views_, this); }

    void LoadAd() override {
        network_.CountRequest(&LocalAdNetwork::Requests::bannerView);
        // The call holds a bare `this`. The token alive_ dies with the view, and RunPhase then
        // drops the call instead of running it on a destroyed object.
        network_.Later(
            network_.settings().latency,
            [this] {
                // Decided when the answer is due, so a SetAvailable made since the request counts
                // for this load too. The flag is set before the event, so a handler may call Show
                // at once.
                loaded_ = network_.Fills(LocalAdNetwork::Format::Banner);
                AnswerLoad(events, loaded_, unitId_);
            },
            alive_);
    }
    void Show() override {
        // A Show before a filled load is not remembered: the owner must call it again after the
        // loaded event.
        if (loaded_) art_.Show(position_);
    }
    void Hide() override { art_.Hide(); }
    void SetPosition(AdPosition position) override {
        position_ = position;
        if (art_.shown()) art_.Show(position_);
    }

    void Withdraw() {
        loaded_ = false;
        art_.Hide();
    }
    bool shown() const { return art_.shown(); }

private:
    LocalAdNetwork& network_;
    std::string unitId_;
    AdPosition position_;
    BannerArt art_;
    bool loaded_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

// Works like the banner view but without a picture: a filled load sets a flag, and a show spends
// it and sends two events.
class LocalInterstitial final : public InterstitialAd {
public:
    LocalInterstitial(LocalAdNetwork& network, std::string unitId) : network_(network), unitId_(std::move(unitId)) {
        network_.interstitials_.push_back(this);
    }
    ~LocalInterstitial() override { std::erase(network_.interstitials_, this); }

    void LoadAd() override {
        network_.CountRequest(&LocalAdNetwork::Requests::interstitial);
        network_.Later(
            network_.settings().latency,
            [this] {
                loaded_ = network_.Fills(LocalAdNetwork::Format::Interstitial);
                AnswerLoad(events, loaded_, unitId_);
            },
            alive_);
    }
    bool IsLoaded() const override { return loaded_; }
    // A simulated interstitial opens and closes in the next two frames; nothing is drawn.
    void Show() override {
        if (!loaded_) return;
        loaded_ = false;
        network_.Later(
            0,
            [this] {
                if (auto f = events.onOpening) f();
                // Asked from inside a running call, so it waits for a later frame: with Show in
                // frame 10, opening comes in frame 11 at the earliest and closed in frame 12.
                network_.Later(
                    0,
                    [this] {
                        if (auto f = events.onClosed) f();
                    },
                    alive_);
            },
            alive_);
    }
    void Withdraw() { loaded_ = false; }

private:
    LocalAdNetwork& network_;
    std::string unitId_;
    bool loaded_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

// The network owns this object for its whole life, so its calls need no alive token. Its load
// state sits in the network's secondRewarded_, where SetAvailable and rewardedLoaded reach it.
class LocalAdNetwork::SecondRewarded final : public RewardedVideoAd {
public:
    explicit SecondRewarded(LocalAdNetwork& network) : network_(network) {}

    void LoadAd(const std::string& adUnitId) override {
        network_.CountRequest(&Requests::rewarded);
        network_.secondRewarded_.loading = true;
        network_.Later(network_.settings().latency, [this, adUnitId] {
            Loadable& state = network_.secondRewarded_;
            state.loading = false;
            state.loaded = network_.Fills(Format::Rewarded);
            AnswerLoad(events, state.loaded, adUnitId);
        });
    }
    bool IsLoaded() const override { return network_.secondRewarded_.loaded; }
    void Show() override {
        if (!network_.secondRewarded_.loaded) {
            network_.Later(0, [this] {
                if (auto f = onFailedToShow) f("No video loaded");
            });
            return;
        }
        // Spent before the window opens, so a showing that fails costs the loaded video too.
        network_.secondRewarded_.loaded = false;
        // The handlers are read when the event comes (a copy runs, so one may be replaced meanwhile).
        auto call = [](const std::function<void()>& f) {
            // Holds a reference, so `f` must be a member of this object and not a temporary: the
            // returned call runs after Show has ended.
            return [&f] {
                if (auto g = f) g();
            };
        };
        // The steps are opened, ended, rewarded, closed and failed. This network has no event for
        // the video's end, so that step is empty. The result is ignored because a failure arrives
        // through the last handler.
        network_.BeginShowing({[this, call] {
                                   call(events.onOpening)();
                                   call(onStarted)();
                               },
                               [] {}, call(onRewarded), call(events.onClosed),
                               [this](const std::string& message) {
                                   if (auto f = onFailedToShow) f(message);
                               }});
    }

private:
    LocalAdNetwork& network_;
};

// --- the network

LocalAdNetwork::LocalAdNetwork(Engine& engine)
    : EngineSystem(engine, {FramePhase::Routines}), secondRewardedObject_(std::make_unique<SecondRewarded>(*this)) {}

// Defined here because the unique_ptr members need BannerArt and SecondRewarded complete, and the
// header only declares them.
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::RunPhase(FramePhase) {
    const double now = engine().time().unscaledTime;
    // The calls due now, in the order they were asked for; calls they make wait for a later frame.
    std::vector<Pending> due;
    // Calls not yet due move to the front and stay queued. The tail is taken out before anything
    // runs, because the calls push new entries onto pending_ meanwhile.
    auto split =
        std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    // After a long frame a call due at 2.0 still runs before one due at 2.5; equal times fall back
    // to the order asked.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Pending& p : due) {
        // Tested just before each call, since an earlier one of this batch may have destroyed the
        // object. Calls without a token belong to the network and run regardless.
        if (p.alive && p.alive->expired()) continue; // its ad object has gone
        p.call();
    }
    // A video plays on while the game runs (not while the application is in the background).
    if (overlay_.isOpen() && !paused_) {
        overlay_.Advance(engine().time().unscaledDeltaTime);
        // A scripted Close presses skip in the first frame that allows it.
        if (scriptedEnding_ == Ending::Close && overlay_.canSkip()) overlay_.PressSkip();
    }
}

// At time 10 a delay of 0 gives 10.000001, beyond the 10.000000001 that RunPhase accepts in this
// frame.
void LocalAdNetwork::Later(double delay, std::function<void()> call) {
    // A call asked for in a frame is answered in a later one, even with no delay.
    pending_.push_back({engine().time().unscaledTime + std::max(delay, 1e-6), nextOrder_++, std::move(call), {}});
}

// Kept as a weak pointer: a strong one would hold the token alive after its ad object had gone,
// and RunPhase would run the call.
void LocalAdNetwork::Later(double delay, std::function<void()> call, const std::shared_ptr<int>& alive) {
    pending_.push_back({engine().time().unscaledTime + std::max(delay, 1e-6), nextOrder_++, std::move(call),
                        std::weak_ptr<int>(alive)});
}

bool LocalAdNetwork::Fills(Format format) {
    // A forced answer wins over the settings. forced_ has one slot per Format value, so a new
    // format needs a larger array.
    if (const auto& forced = forced_[static_cast<int>(format)]) return *forced;
    if (settings_.fill >= 1) return true;
    if (settings_.fill <= 0) return false;
    // With a fill of 0.75 a draw of 0.6 fills and one of 0.8 does not.
    return engine().random().value() < settings_.fill;
}

const std::string& LocalAdNetwork::BannerTemplate(AdSize size) const {
    switch (size) {
    case AdSize::Standard:
        return settings_.standardBanner;
    case AdSize::Smart:
        return settings_.smartBanner;
    case AdSize::MediumRectangle:
        return settings_.rectangleBanner;
    }
    return settings_.standardBanner;
}

void LocalAdNetwork::SetAvailable(Format format, std::optional<bool> available) {
    // Clearing the override leaves whatever is loaded as it is.
    forced_[static_cast<int>(format)] = available;
    if (!available) return;
    if (*available) {
        // The mediation network keeps a rewarded video loaded on its own: load one now.
        if (format == Format::Rewarded && initialised_ && !mediationRewarded_.available && !mediationRewarded_.loading)
            LoadMediationRewarded(settings_.latency);
        return;
    }
    switch (format) {
    case Format::Banner:
        // A banner already on the screen is taken down as well, and its owner gets no event.
        mediationBanner_.loaded = false;
        if (mediationBannerArt_) mediationBannerArt_->Hide();
        for (LocalBannerView* view : views_) view->Withdraw();
        break;
    case Format::Interstitial:
        mediationInterstitial_.loaded = false;
        for (LocalInterstitial* ad : interstitials_) ad->Withdraw();
        break;
    case Format::Rewarded:
        secondRewarded_.loaded = false;
        // Guarded so that the listener hears of a change, not of a false after a false.
        if (mediationRewarded_.available) SetMediationRewardedAvailable(false);
        break;
    }
}

bool LocalAdNetwork::mediationBannerShown() const { return mediationBannerArt_ && mediationBannerArt_->shown(); }

bool LocalAdNetwork::bannerViewShown() const {
    return std::any_of(views_.begin(), views_.end(), [](const LocalBannerView* v) { return v->shown(); });
}

bool LocalAdNetwork::interstitialLoaded() const {
    return mediationInterstitial_.loaded || std::any_of(interstitials_.begin(), interstitials_.end(),
                                                        [](const LocalInterstitial* i) { return i->IsLoaded(); });
}

// --- the second network

std::unique_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                             AdPosition position) {
    return std::make_unique<LocalBannerView>(*this, adUnitId, size, position);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    return std::make_unique<LocalInterstitial>(*this, adUnitId);
}

RewardedVideoAd& LocalAdNetwork::RewardedVideo() { return *secondRewardedObject_; }

// --- mediation: set-up

std::string LocalAdNetwork::AdvertisingId() { return "00000000-0000-4000-8000-000000000000"; }

std::string LocalAdNetwork::Version() const { return "local 1.0"; }

void LocalAdNetwork::ValidateIntegration() {
    Log::Info("ads: the local network needs no integration (fill " + std::to_string(settings_.fill) + ", latency " +
              std::to_string(settings_.latency) + " s, fail " + std::to_string(settings_.fail) + ")");
}

void LocalAdNetwork::Init(const std::string& appKey) {
    if (initialised_) return;
    initialised_ = true;
    appKey_ = appKey;
    Log::Info("ads: initialised with the application key " + appKey + " for the user " + userId_);
    // No method of the network asks for a mediation video, so the first load starts here; later
    // ones follow a showing, a failed load or SetAvailable.
    LoadMediationRewarded(settings_.latency);
}

void LocalAdNetwork::OnApplicationPause(bool paused) { paused_ = paused; }

// --- mediation: banner

void LocalAdNetwork::LoadBanner(AdSize size, AdPosition position) {
    CountRequest(&Requests::banner);
    mediationBanner_.loading = true;
    bannerPosition_ = position;
    // Replaces the picture of an earlier load, whose window goes with it. The new window is not
    // made until DisplayBanner.
    mediationBannerArt_ = std::make_unique<BannerArt>(engine(), BannerTemplate(size));
    Later(settings_.latency, [this] {
        mediationBanner_.loading = false;
        mediationBanner_.loaded = Fills(Format::Banner);
        if (mediationBanner_.loaded) {
            Notify([](MediationListener& l) { l.OnBannerLoaded(); });
        } else {
            Notify([](MediationListener& l) { l.OnBannerLoadFailed(kNoFill); });
        }
    });
}

void LocalAdNetwork::DisplayBanner() {
    // Both are tested because a load still under way when DestroyBanner ran is answered all the
    // same and may set the flag with no picture left.
    if (mediationBanner_.loaded && mediationBannerArt_) mediationBannerArt_->Show(bannerPosition_);
}

void LocalAdNetwork::HideBanner() {
    if (mediationBannerArt_) mediationBannerArt_->Hide();
}

void LocalAdNetwork::DestroyBanner() {
    mediationBannerArt_.reset();
    mediationBanner_ = {};
}

// --- mediation: interstitial

void LocalAdNetwork::LoadInterstitial() {
    CountRequest(&Requests::interstitial);
    mediationInterstitial_.loading = true;
    Later(settings_.latency, [this] {
        mediationInterstitial_.loading = false;
        mediationInterstitial_.loaded = Fills(Format::Interstitial);
        if (mediationInterstitial_.loaded)
            Notify([](MediationListener& l) { l.OnInterstitialReady(); });
        else
            Notify([](MediationListener& l) { l.OnInterstitialLoadFailed(kNoFill); });
    });
}

void LocalAdNetwork::ShowInterstitial() {
    if (!mediationInterstitial_.loaded) {
        Later(0,
              [this] { Notify([](MediationListener& l) { l.OnInterstitialShowFailed("No interstitial loaded"); }); });
        return;
    }
    // Cleared at once, so one load gives one showing; the next needs another LoadInterstitial.
    mediationInterstitial_.loaded = false;
    Later(0, [this] {
        Notify([](MediationListener& l) { l.OnInterstitialShowSucceeded(); });
        Later(0, [this] { Notify([](MediationListener& l) { l.OnInterstitialClosed(); }); });
    });
}

// --- mediation: rewarded video

void LocalAdNetwork::LoadMediationRewarded(double delay) {
    CountRequest(&Requests::rewarded);
    mediationRewarded_.loading = true;
    Later(delay, [this] {
        mediationRewarded_.loading = false;
        if (Fills(Format::Rewarded)) {
            SetMediationRewardedAvailable(true);
        } else {
            Log::Info("ads: no rewarded video to load; the network tries again in " + std::to_string(settings_.retry) +
                      " s");
            // Loads again later, as a mediation network does, unless a load starts before.
            Later(settings_.retry, [this] {
                // With a latency of 1 and a retry of 5, a load asked at 0 fails at 1, is asked
                // again at 6 and answered at 7. Nothing starts while a video shows, because the
                // end of that showing starts the load.
                if (!mediationRewarded_.available && !mediationRewarded_.loading && !videoShowing())
                    LoadMediationRewarded(settings_.latency);
            });
        }
    });
}

void LocalAdNetwork::SetMediationRewardedAvailable(bool available) {
    // The flag changes at once, while the listener hears in a later frame. The value is captured,
    // so two quick changes are reported one by one, in order.
    mediationRewarded_.available = available;
    Later(0, [this, available] {
        Notify([available](MediationListener& l) { l.OnRewardedVideoAvailabilityChanged(available); });
    });
}

void LocalAdNetwork::ShowRewardedVideo() {
    if (!mediationRewarded_.available) {
        Later(0, [this] { Notify([](MediationListener& l) { l.OnRewardedVideoShowFailed("No video available"); }); });
        return;
    }
    // Done first, so that the listener hears of the lost availability before the opened event, and
    // BeginShowing finds the video spent and loads the next one afterwards.
    SetMediationRewardedAvailable(false);
    auto notify = [this](void (MediationListener::*event)()) {
        // The listener is looked up when the event happens, so one set while the video plays gets
        // the rest; with none set the event is dropped.
        return [this, event] { Notify([event](MediationListener& l) { (l.*event)(); }); };
    };
    BeginShowing({notify(&MediationListener::OnRewardedVideoOpened), notify(&MediationListener::OnRewardedVideoEnded),
                  [this] { Notify([](MediationListener& l) { l.OnRewardedVideoRewarded("DefaultRewardedVideo"); }); },
                  notify(&MediationListener::OnRewardedVideoClosed),
                  [this](const std::string& message) {
                      Notify([&message](MediationListener& l) { l.OnRewardedVideoShowFailed(message); });
                  }});
}

// --- showing a video, for either network

bool LocalAdNetwork::BeginShowing(Showing showing) {
    // Taken out whether or not the showing succeeds, so a scripted ending serves one request, even
    // one refused because another video is on the screen.
    std::optional<Ending> ending = std::exchange(nextEnding_, std::nullopt);
    // Only an unscripted showing draws: at a fail share of 0.1 a draw of 0.05 fails it, and 0.3
    // leaves the end to the viewer.
    if (!ending && settings_.fail > 0 && (settings_.fail >= 1 || engine().random().value() < settings_.fail))
        ending = Ending::Fail;
    auto shared = std::make_shared<Showing>(std::move(showing));
    // After a showing the mediation network loads its next video.
    auto after = [this, shared](auto then) {
        // Reports the step first and loads afterwards. The flags skip the load when the video was
        // the second network's and the mediation one is still available.
        return [this, shared, then] {
            then(*shared);
            if (initialised_ && !mediationRewarded_.available && !mediationRewarded_.loading)
                LoadMediationRewarded(settings_.latency);
        };
    };
    auto fail = [&](std::string message) {
        Later(0, after([message](Showing& s) { s.onFailed(message); }));
        return false;
    };
    if (overlay_.isOpen()) return fail("A video is already showing");
    if (ending == Ending::Fail) return fail("The video failed to show");

    VideoOverlay::Handlers handlers;
    handlers.onEnded = [this, shared] {
        // The reward is earned at the video's end, not by closing, so a skipped showing goes to
        // closed without it. A scripted Reward then presses close; otherwise the viewer has to.
        shared->onEnded();
        shared->onRewarded();
        if (scriptedEnding_ == Ending::Reward) overlay_.PressClose();
    };
    handlers.onSkipped = after([](Showing& s) { s.onClosed(); });
    handlers.onClosed = handlers.onSkipped;
    if (!overlay_.Open(engine(), settings_.overlay, settings_.videoSeconds, settings_.skipAfter, std::move(handlers)))
        return fail("The video window could not be made");
    // Set only after the refusals above, so a second showing that is turned away leaves the ending
    // of the video on the screen as it was.
    scriptedEnding_ = ending;
    Later(0, [shared] { shared->onOpened(); });
    return true;
}

} // namespace platform
