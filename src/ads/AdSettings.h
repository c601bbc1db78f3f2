#pragma once

#include <map>
#include <string>

namespace platform {
class Resources;
}

namespace game {

// The deployment settings of advertising, from "Config/Ads": the mediation application key,
// whether the mediation banner is set up, and the second network's ad unit ids by the name of
// the unit component that uses each.
struct AdSettings {
    std::string appKey;
    bool isNeedBanner = true;
    std::map<std::string, std::string, std::less<>> adUnitIds;

    // Missing keys keep these values; a wrong one is logged with the file and the key.
    static AdSettings Read(const platform::Resources& resources);
};

} // namespace game
