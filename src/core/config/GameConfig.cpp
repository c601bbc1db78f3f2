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
        if (auto it = j.find("RateGameAndroidUrl"); it != j.end() && it->is_string()) RateGameAndroidUrl = *it;
        if (auto it = j.find("emailUrl"); it != j.end() && it->is_string()) emailUrl = *it;
    } catch (const nlohmann::json::exception& e) {
        platform::Log::Error(std::string("Config/GameSettings: ") + e.what());
    }
}

} // namespace game
