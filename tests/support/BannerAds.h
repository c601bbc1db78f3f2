#pragma once

#include "ads/AdCoordinator.h"

namespace testing_support {

// A coordinator whose mediation banner is loaded (unless `loaded` is cleared), counting what the
// screens ask of both banner kinds.
class BannerAds : public game::AdCoordinator {
public:
    bool IsBannerLoaded() override { return loaded; }
    bool ShowBanner() override {
        ++shown;
        return loaded;
    }
    void HideBanner() override { ++hidden; }
    void HideBanner_Banner() override { ++rectangleHidden; }
    bool loaded = true;
    int shown = 0;
    int hidden = 0;
    int rectangleHidden = 0;
};

} // namespace testing_support
