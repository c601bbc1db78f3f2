#pragma once

#include <cstdint>
#include <string>

namespace game {

// Every window of the game, by the name of its template.
enum class UIType : std::int32_t {
    UnKnown = 0,
    StartGame = 1,
    GameMenu = 2,
    Loading = 3,
    MapChoosePlane = 4,
    ShopPlane = 5,
    Setting = 6,
    MoreGame = 7,
    LeaderBoard = 8,
    SelfProfile = 9,
    Settlement = 10,
    GamePlane = 11,
    RatePlane = 12,
    SignInPlane = 13,
    LuckDrawPlane = 14,
    QuitGame = 15,
    ControlsPlane = 16, // the key and button bindings, opened from the settings
};

// The value's name ("ShopPlane"), which is also its template name; "" for a value outside the table.
std::string UITypeName(UIType type);

} // namespace game
