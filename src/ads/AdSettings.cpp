/*
 * Reads the advertising settings from a JSON text resource, one key at a time, into a struct that
 * starts out with its defaults. Each value's type is checked before it is copied, so a bad entry
 * costs only itself. A missing resource or text that does not parse is logged, and the caller gets
 * the defaults rather than a parse exception.
 */
#include "ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace game {

AdSettings AdSettings::Read(const platform::Resources& resources) {
    AdSettings settings;
    const auto text = resources.LoadText("Config/Ads");
    if (!text) {
        platform::Log::Warning("Config/Ads: missing; no application key or ad unit ids");
        return settings;
    }
    const auto wrong = [](const std::string& key, const char* what) {
        platform::Log::Error("Config/Ads: \"" + key + "\" must be " + what);
    };
    try {
        // On a root that is not an object, find gives end(), so such a file leaves the defaults in
        // place without a message.
        const auto j = nlohmann::json::parse(*text);
        if (auto it = j.find("appKey"); it != j.end()) {
            if (it->is_string())
                settings.appKey = *it;
            else
                wrong("appKey", "a string");
        }
        if (auto it = j.find("isNeedBanner"); it != j.end()) {
            if (it->is_boolean())
                settings.isNeedBanner = *it;
            else
                wrong("isNeedBanner", "true or false");
        }
        if (auto it = j.find("adUnitIds"); it != j.end()) {
            if (!it->is_object()) {
                wrong("adUnitIds", "an object of ad unit ids by unit");
            } else {
                // For {"A": "x", "B": 5} this keeps A and logs "adUnitIds/B".
                for (const auto& [unit, id] : it->items()) {
                    if (id.is_string())
                        settings.adUnitIds[unit] = id;
                    else
                        wrong("adUnitIds/" + unit, "a string");
                }
            }
        }
    } catch (const nlohmann::json::exception& e) {
        platform::Log::Error(std::string("Config/Ads: ") + e.what());
    }
    return settings;
}

} // namespace game
