#pragma once

#include <string>

namespace game {

// One loading tip in the five display languages.
struct TipsMessage {
    std::string chinese_Des;
    std::string chinese_Des_Tra;
    std::string english_Des;
    std::string japanese_Des;
    std::string portuguese_Des;
};

} // namespace game
