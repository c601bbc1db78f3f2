#include "ads/units/AdUnitInterstitial.h"

#include "platform/log/Log.h"

namespace game {

bool AdUnitInterstitial::IsAdsLoaded() {
    if (!isLoaded) StartDelayTime();
    return isLoaded;
}

void AdUnitInterstitial::Show() {
    if (isLoaded && interstitial) {
        interstitial->Show();
    } else {
        // The written rule replaces the pending re-request; starting one only when none is
        // pending keeps it to one per interval all the same.
        StartDelayTime();
    }
}

void AdUnitInterstitial::RequestInterstitial() {
    if (isDelayPending()) return;
    // Kept for one more request: a request made from its closed event runs inside it.
    retired_ = std::move(interstitial);
    isLoaded = false;
    platform::AdNetwork* network = Network();
    if (!network) return;
    interstitial = network->CreateInterstitial(adUnitId);
    interstitial->LoadAd();
    platform::AdEvents& events = interstitial->events;
    events.onLoaded = [this] {
        isLoaded = true;
        platform::Log::Info("Interstitial Loaded");
    };
    events.onFailedToLoad = [this](const std::string& message) {
        isLoaded = false;
        platform::Log::Error("Interstitial HandleFailedToReceiveAd event received with message: " + message);
    };
    events.onOpening = [] { platform::Log::Info("Interstitial Opened"); };
    events.onClosed = [this] {
        isLoaded = false;
        StopDelayTime();
        RequestInterstitial();
        platform::Log::Info("Interstitial Closed");
    };
    events.onLeavingApplication = [] { platform::Log::Info("Interstitial Left Application"); };
}

} // namespace game
