#pragma once

#include <cstdint>
#include <string>

namespace game {

// Where a mission is. The mission manager only ever uses Gaming (from the start) and GameEnd;
// GameStart and Pause exist for the comparisons of the HUD, the explosives and the result screen.
enum class GameState : std::int32_t { GameStart = 0, Gaming = 1, Pause = 2, GameEnd = 3 };

// The value's name ("Gaming"); the number for a value outside the table.
inline std::string GameStateName(GameState state) {
    switch (state) {
    case GameState::GameStart:
        return "GameStart";
    case GameState::Gaming:
        return "Gaming";
    case GameState::Pause:
        return "Pause";
    case GameState::GameEnd:
        return "GameEnd";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}

} // namespace game
