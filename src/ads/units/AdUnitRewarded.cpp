/*
 * Plays the network's shared rewarded video and passes the outcome to whoever asked for it. Start
 * hooks the handlers, ShowAd stores the caller's callback, and the reward, the close or a failed
 * show answers it through Settle.
 */
#include "ads/units/AdUnitRewarded.h"

#include <utility>

#include "platform/ads/AdNetwork.h"
#include "platform/log/Log.h"

namespace game {

void AdUnitRewarded::Start() {
    platform::AdNetwork* network = Network();
    if (network) {
        rewardBasedVideo = &network->RewardedVideo();
        platform::AdEvents& events = rewardBasedVideo->events;
        events.onLoaded = [this] {
            _isLoaded = true;
            StopDelayTime();
            platform::Log::Info("RewardBasedVideo Loaded");
        };
        events.onFailedToLoad = [this](const std::string& message) {
            _isLoaded = false;
            platform::Log::Error("RewardAds HandleFailedToReceiveAd event received with message: " + message);
        };
        events.onOpening = [] { platform::Log::Info("RewardBasedVideo Opened"); };
        events.onClosed = [this] {
            _isLoaded = false;
            // After a reward the callback is already gone, so this does nothing; a close without
            // one answers false.
            Settle(false);
        };
        events.onLeavingApplication = [] { platform::Log::Info("RewardBasedVideo Left Application"); };
        rewardBasedVideo->onStarted = [] { platform::Log::Info("RewardBasedVideo Started"); };
        rewardBasedVideo->onRewarded = [this] {
            _isLoaded = false;
            Settle(true);
        };
        // A show that never started ends the request as a close does.
        rewardBasedVideo->onFailedToShow = [this](const std::string& message) {
            platform::Log::Error("RewardAds failed to show: " + message);
            Settle(false);
        };
    }
    // Comes last so that the handlers are in place before the first video is requested.
    AdUnit::Start();
}

void AdUnitRewarded::OnDestroy() {
    if (rewardBasedVideo) {
        // The video object belongs to the network and these handlers capture this component, so
        // they must not stay behind when it goes.
        rewardBasedVideo->events = {};
        rewardBasedVideo->onStarted = nullptr;
        rewardBasedVideo->onRewarded = nullptr;
        rewardBasedVideo->onFailedToShow = nullptr;
    }
    Settle(false);
}

bool AdUnitRewarded::IsAdsLoaded() {
    const bool loaded = rewardBasedVideo && rewardBasedVideo->IsLoaded();
    if (!loaded) StartDelayTime();
    return loaded;
}

void AdUnitRewarded::ShowAd(std::function<void(bool)> callBack) {
    // A request still open is answered before it is replaced, so no caller waits for ever.
    Settle(false);
    // Stored before Show, so an event raised during that call already finds it.
    _watchCallback = std::move(callBack);
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        return;
    }
    Settle(false);
    StartDelayTime();
}

void AdUnitRewarded::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(adUnitId);
}

// The member is emptied before the call, so a callback that calls ShowAd again neither runs twice
// nor wipes out the new request's callback.
void AdUnitRewarded::Settle(bool rewarded) {
    if (auto callBack = std::exchange(_watchCallback, nullptr)) callBack(rewarded);
}

} // namespace game
