#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The display language, picked once per launch; every text lookup of the game goes by it.
enum class GameLanguage : std::int32_t {
    English = 1,
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    Japanese = 4,
    Portuguese = 5,
};

// The value's name ("ChineseSimplified"); a value outside the five reads as its number.
inline std::string GameLanguageName(GameLanguage language) {
    switch (language) {
    case GameLanguage::English:
        return "English";
    case GameLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case GameLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case GameLanguage::Japanese:
        return "Japanese";
    case GameLanguage::Portuguese:
        return "Portuguese";
    }
    return std::to_string(static_cast<std::int32_t>(language));
}

// The display language the game picks for a device's system language name ("Chinese" is the
// simplified one); nothing for a language it has no texts in, which is shown in English.
inline std::optional<GameLanguage> GameLanguageForSystem(std::string_view systemLanguage) {
    if (systemLanguage == "Chinese") return GameLanguage::ChineseSimplified;
    for (const GameLanguage language :
         {GameLanguage::English, GameLanguage::ChineseSimplified, GameLanguage::ChineseTraditional,
          GameLanguage::Japanese, GameLanguage::Portuguese}) {
        if (systemLanguage == GameLanguageName(language)) return language;
    }
    return std::nullopt;
}

} // namespace game
