#pragma once

#include <string>

namespace platform {
class Resources;
}

namespace game {

// Configuration fixed at start. The outside addresses and the game's own package identifier are
// settings read from "Config/GameSettings" (see LoadSettings), with the values below as defaults.
struct GameConfig {
    static constexpr float standard_aspect = 1334.0f / 750.0f; // reference aspect of the UI layout
    static constexpr bool isShowFps = false;
    static constexpr int targetFrameRate = 60;
    static inline std::string RateGameAndroidUrl = "https://play.google.com/store/apps/developer?id=Longshot+Games";
    static constexpr int watchVideoRewardNum = 1000;
    static constexpr int totalMapNum = 4;
    static constexpr int eachMapLevelCount = 40;
    static inline float realScreenWidth = 1334; // replaced once by the measured screen width
    static constexpr int targetMinStarNum = 4;
    static inline std::string emailUrl = "mailto:support@longshot-games.example";
    // A product page is storeProductUrl followed by the URL-encoded package identifier; the
    // makers' page is publisherSearchUrl followed by their URL-encoded publisher name.
    static inline std::string packageName = "com.longshotgames.sniper";
    static inline std::string storeProductUrl = "https://play.google.com/store/apps/details?id=";
    static inline std::string publisherSearchUrl = "https://play.google.com/store/search?q=pub:";
    static inline std::string publisherName = "Longshot Games";

    // Reads the settings file if there is one; a malformed file is logged and ignored.
    static void LoadSettings(const platform::Resources& resources);
};

} // namespace game
