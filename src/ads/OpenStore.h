#pragma once

#include <string>
#include <string_view>

namespace game {

// The app store's pages, built from the store settings of GameConfig, and opened through the
// device. Every identifier and parameter is URL-encoded, so a package id from title data cannot
// change the address it goes into.
class OpenStore {
public:
    // The product page of `packageId`. With a `medium`, the install-referrer campaign is added:
    // utm_source and utm_campaign are the game's own package identifier, utm_medium is `medium`.
    static std::string ProductPageUrl(std::string_view packageId, std::string_view medium = {});
    // The store's search for the makers' publisher name.
    static std::string GameCompanyUrl();

    static void OpenProductPage(std::string_view packageId, std::string_view medium = {});
    static void OpenGameCompany();
};

// Percent-encodes everything but letters, digits and "-_.~"; a blank becomes "%20".
std::string EscapeUrl(std::string_view text);

// Opens `url` through the current engine's device; without a device it is only logged.
void OpenUrl(const std::string& url);

} // namespace game
