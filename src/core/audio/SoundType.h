#pragma once

#include <string_view>

namespace game {

// The sound effects of the effect channel; the name of a value is the name of its clip in "Music/".
enum class SoundType {
    Sound_Button = 0,        // every button click
    Sound_HeadShoot = 1,     // a headshot kill
    Let_Us_Go = 2,           // the mission starts
    WinSound = 3,            // the result screen after a win
    LoseSound = 4,           // the result screen after a loss
    Explosion_One_Shot = 5,  // grenade and charge explosions
    Sound_GetCoin = 6,       // reward pop-ups
    Sound_FireInTheHole = 7, // the grenade button appears
};

// The name of a value ("" for a value that has none).
constexpr std::string_view ToString(SoundType type) {
    switch (type) {
    case SoundType::Sound_Button:
        return "Sound_Button";
    case SoundType::Sound_HeadShoot:
        return "Sound_HeadShoot";
    case SoundType::Let_Us_Go:
        return "Let_Us_Go";
    case SoundType::WinSound:
        return "WinSound";
    case SoundType::LoseSound:
        return "LoseSound";
    case SoundType::Explosion_One_Shot:
        return "Explosion_One_Shot";
    case SoundType::Sound_GetCoin:
        return "Sound_GetCoin";
    case SoundType::Sound_FireInTheHole:
        return "Sound_FireInTheHole";
    }
    return "";
}

} // namespace game
