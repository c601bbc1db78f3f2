#pragma once

#include <string>

namespace game {

// One weapon's description in the five display languages.
struct WeaponMessage {
    std::string weaponName;
    std::string chinese_Des;
    std::string chinese_Des_Tra;
    std::string english_Des;
    std::string japanese_Des;
    std::string portuguese_Des;
};

} // namespace game
