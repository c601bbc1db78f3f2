#pragma once

#include <memory>
#include <string>

#include "ads/units/AdUnit.h"
#include "platform/ads/AdNetwork.h"

namespace game {

// A banner of the second network, in the network's standard size at the top of the screen. It
// requests its banner on its first frame and holds it hidden until Show; asked while nothing is
// loaded, it requests again after the interval (8 s).
class AdUnitBanner : public AdUnit {
public:
    AdUnitBanner() : AdUnitBanner(platform::AdSize::Standard, platform::AdPosition::Top, 8, "Banner") {}

    bool isLoaded = false;                            // a banner is loaded
    std::unique_ptr<platform::BannerView> bannerView; // the banner view; none before the first request

    // Whether a banner is loaded; when none is and no re-request is pending, starts one.
    bool IsAdsLoaded();
    // With a loaded banner, moves it to `position` and makes it visible; otherwise starts the
    // delayed re-request when none is pending.
    void Show(platform::AdPosition position);
    void Hide();
    void RequestBanner();

    void OnDestroy() override { bannerView.reset(); }

protected:
    AdUnitBanner(platform::AdSize size, platform::AdPosition placement, float interval, std::string logName)
        : AdUnit(interval), size_(size), placement_(placement), logName_(std::move(logName)) {}
    void Request() override { RequestBanner(); }

private:
    platform::AdSize size_;
    platform::AdPosition placement_; // where the view is made
    std::string logName_;            // how the log names this banner
};

// The second network's smart banner, made at the centre of the screen; the ad coordinator owns
// one and shows it at the top for the result screen and the shop. Re-requests after 30 s.
class AdUnitBannerRectangle : public AdUnitBanner {
public:
    AdUnitBannerRectangle() : AdUnitBanner(platform::AdSize::Smart, platform::AdPosition::Center, 30, "Banner_Rec") {}
};

} // namespace game
