#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// How the simulated ad network behaves. Read from the settings file's "localNetwork" object;
// the command line may override fill, latency and fail for one run.
struct LocalAdSettings {
    double fill = 1;                          // the share of loads that get an ad (0 to 1)
    double latency = 1;                       // seconds from a load to its answer
    double fail = 0;                          // the share of shown videos that fail to show (0 to 1)
    double retry = 30;                        // seconds before the network loads a rewarded video again after no fill
    double videoSeconds = 8;                  // how long a video runs
    double skipAfter = 5;                     // seconds into a video before it can be skipped
    std::string overlay = "Ads/VideoOverlay"; // the video window's template
    std::string standardBanner = "Ads/BannerStandard"; // the banner templates, by size
    std::string smartBanner = "Ads/BannerSmart";
    std::string rectangleBanner = "Ads/BannerRectangle";

    // Takes the keys `settings` gives (others keep their values); false and `error` naming the
    // first key that is wrong.
    bool Read(const nlohmann::json& settings, std::string& error);
    // Takes "fill=0.8,latency=1.5,fail=0.1" (any of them, in any order); false and `error` for
    // a part that is not one of them or a value out of its range.
    bool ApplyOverrides(std::string_view text, std::string& error);
};

} // namespace platform
