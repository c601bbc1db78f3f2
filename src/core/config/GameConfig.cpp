#include "core/config/GameConfig.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace game {

void GameConfig::LoadSettings(const platform::Resources& resources) {
    const auto text = resources.LoadText("Config/GameSettings");
    if (!text) return;
    try {
        const auto j = nlohmann::json::parse(*text);
        const auto read = [&j](const char* key, std::string& into) {
            if (auto it = j.find(key); it != j.end() && it->is_string()) into = *it;
        };
        read("RateGameAndroidUrl", RateGameAndroidUrl);
        read("emailUrl", emailUrl);
        read("packageName", packageName);
        read("storeProductUrl", storeProductUrl);
        read("publisherSearchUrl", publisherSearchUrl);
        read("publisherName", publisherName);
    } catch (const nlohmann::json::exception& e) {
        platform::Log::Error(std::string("Config/GameSettings: ") + e.what());
    }
}

} // namespace game
