#include "ads/units/AdUnitBanner.h"

#include "platform/log/Log.h"

namespace game {

bool AdUnitBanner::IsAdsLoaded() {
    if (!isLoaded) StartDelayTime();
    return isLoaded;
}

void AdUnitBanner::Show(platform::AdPosition position) {
    if (bannerView && isLoaded) {
        bannerView->SetPosition(position);
        bannerView->Show();
    } else {
        StartDelayTime();
    }
}

void AdUnitBanner::Hide() {
    if (bannerView) bannerView->Hide();
}

void AdUnitBanner::RequestBanner() {
    bannerView.reset();
    isLoaded = false;
    platform::AdNetwork* network = Network();
    if (!network) return;
    bannerView = network->CreateBannerView(adUnitId, size_, placement_);
    platform::AdEvents& events = bannerView->events;
    // The view goes with this component, and its events with it.
    events.onLoaded = [this] {
        isLoaded = true;
        // A re-request asked for while this one was under way would only replace it.
        StopDelayTime();
        if (bannerView) bannerView->Hide(); // held hidden until Show
        platform::Log::Info(logName_ + " HandleAdLoaded event received");
    };
    events.onFailedToLoad = [this](const std::string& message) {
        isLoaded = false;
        platform::Log::Error(logName_ + " HandleFailedToReceiveAd event received with message: " + message);
    };
    events.onOpening = [this] { platform::Log::Info(logName_ + " HandleAdOpened event received"); };
    events.onClosed = [this] { platform::Log::Info(logName_ + " HandleAdClosed event received"); };
    events.onLeavingApplication = [this] {
        platform::Log::Info(logName_ + " HandleAdLeavingApplication event received");
    };
    bannerView->Hide();
    bannerView->LoadAd();
}

} // namespace game
