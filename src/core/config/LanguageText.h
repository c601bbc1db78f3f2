#pragma once

#include <string>

#include "core/boot/GameLanguage.h"

namespace game {

// The column of a five-language record for a display language; anything but the four other
// languages reads the English column.
template <class Record>
const std::string& LanguageText(const Record& r, GameLanguage language) {
    switch (language) {
    case GameLanguage::ChineseSimplified:
        return r.chinese_Des;
    case GameLanguage::ChineseTraditional:
        return r.chinese_Des_Tra;
    case GameLanguage::Japanese:
        return r.japanese_Des;
    case GameLanguage::Portuguese:
        return r.portuguese_Des;
    default:
        return r.english_Des;
    }
}

} // namespace game
