/*
 * Builds store addresses as strings and opens them through the device. The Url methods only
 * compose text, the Open methods pass that text on, and the free OpenUrl is the single point where
 * the device is reached.
 */
#include "ads/OpenStore.h"

#include "core/config/GameConfig.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/log/Log.h"
#include "platform/net/PercentEncode.h"

namespace game {

std::string EscapeUrl(std::string_view text) { return platform::PercentEncode(text); }

std::string OpenStore::ProductPageUrl(std::string_view packageId, std::string_view medium) {
    std::string url = GameConfig::storeProductUrl + EscapeUrl(packageId);
    if (!medium.empty()) {
        const std::string own(GameConfig::packageName);
        const std::string referrer =
            "utm_source=" + EscapeUrl(own) + "&utm_medium=" + EscapeUrl(medium) + "&utm_campaign=" + EscapeUrl(own);
        // The parts were encoded once already; encoding the whole turns its own "&" and "=" into
        // "%26" and "%3D", so it stays one parameter. A blank in `medium` thus ends as "%2520".
        url += "&referrer=" + EscapeUrl(referrer);
    }
    return url;
}

std::string OpenStore::GameCompanyUrl() {
    return GameConfig::publisherSearchUrl + EscapeUrl(GameConfig::publisherName);
}

void OpenStore::OpenProductPage(std::string_view packageId, std::string_view medium) {
    OpenUrl(ProductPageUrl(packageId, medium));
}

void OpenStore::OpenGameCompany() { OpenUrl(GameCompanyUrl()); }

void OpenUrl(const std::string& url) {
    platform::Engine* engine = platform::Engine::TryCurrent();
    platform::Device* device = engine ? engine->Get<platform::Services>().device : nullptr;
    if (!device) {
        platform::Log::Warning("no device to open " + url);
        return;
    }
    device->OpenURL(url);
}

} // namespace game
