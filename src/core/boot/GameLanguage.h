#pragma once

#include <cstdint>
#include <string>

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

} // namespace game
