#pragma once

#include "ads/AdCoordinator.h"

namespace testing_support {

// A coordinator whose mediation banner is loaded, counting what the screens ask of it.
class BannerAds : public game::AdCoordinator {
public:
    bool IsBannerLoaded() override { return true; }
    bool ShowBanner() override {
        ++shown;
        return true;
    }
    void HideBanner() override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

} // namespace testing_support
