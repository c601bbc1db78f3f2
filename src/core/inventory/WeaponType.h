#pragma once

#include <cstdint>
#include <string>

namespace game {

// Weapon categories; the name of a value also names its shop badge.
enum class WeaponType : std::int32_t { Knife = 0, Pistola = 1, Rifle = 2, MachineGun = 3, Sniper = 4, Grenade = 5 };

inline std::string WeaponTypeName(WeaponType type) {
    switch (type) {
    case WeaponType::Knife:
        return "Knife";
    case WeaponType::Pistola:
        return "Pistola";
    case WeaponType::Rifle:
        return "Rifle";
    case WeaponType::MachineGun:
        return "MachineGun";
    case WeaponType::Sniper:
        return "Sniper";
    case WeaponType::Grenade:
        return "Grenade";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace game
