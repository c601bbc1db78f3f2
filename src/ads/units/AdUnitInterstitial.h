#pragma once

#include <memory>

#include "ads/units/AdUnit.h"
#include "platform/ads/AdNetwork.h"

namespace game {

// The second network's full-screen interstitial. Requested on its first frame and again at once
// when one closes; shown only when loaded, otherwise re-requested after the interval (30 s).
class AdUnitInterstitial : public AdUnit {
public:
    AdUnitInterstitial() : AdUnit(30) {}

    bool isLoaded = false;                                  // an interstitial is loaded and not yet shown
    std::unique_ptr<platform::InterstitialAd> interstitial; // none before the first request

    bool IsAdsLoaded();
    void Show();
    void RequestInterstitial();

    void OnDestroy() override {
        interstitial.reset();
        retired_.reset();
    }

protected:
    void Request() override { RequestInterstitial(); }

private:
    std::unique_ptr<platform::InterstitialAd> retired_; // the one before, until the next request
};

} // namespace game
