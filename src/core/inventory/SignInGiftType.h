#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// Reward kinds of the daily sign-in and the lucky draw; the name of a value also names its icon.
enum class SignInGiftType : std::int32_t { Coin = 0, Grenade = 1, MedicalBag = 2, Gun = 3 };

// The names of the values in scene data.
inline const std::initializer_list<std::pair<std::string_view, SignInGiftType>> kSignInGiftTypeNames = {
    {"Coin", SignInGiftType::Coin},
    {"Grenade", SignInGiftType::Grenade},
    {"MedicalBag", SignInGiftType::MedicalBag},
    {"Gun", SignInGiftType::Gun}};

inline std::string SignInGiftTypeName(SignInGiftType type) {
    switch (type) {
    case SignInGiftType::Coin:
        return "Coin";
    case SignInGiftType::Grenade:
        return "Grenade";
    case SignInGiftType::MedicalBag:
        return "MedicalBag";
    case SignInGiftType::Gun:
        return "Gun";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace game
