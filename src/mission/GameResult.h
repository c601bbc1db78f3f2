#pragma once

#include <cstdint>
#include <string>

namespace game {

// How a mission ended. The mission manager only produces Win and Fail; Draw starts nothing.
enum class GameResult : std::int32_t { Win = 0, Fail = 1, Draw = 2 };

// The value's name ("Win"); the number for a value outside the table.
inline std::string GameResultName(GameResult result) {
    switch (result) {
    case GameResult::Win:
        return "Win";
    case GameResult::Fail:
        return "Fail";
    case GameResult::Draw:
        return "Draw";
    }
    return std::to_string(static_cast<std::int32_t>(result));
}

} // namespace game
