#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/boot/LoadingOnces.h"

namespace game {

// Title data is authored by hand: a member is read by converting its JSON value to text, so 3
// and "3" mean the same. Missing members come back as none.

inline std::optional<std::string> TitleDataText(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// An integer member (a number or a digit string); none when missing or not a whole number.
inline std::optional<int> TitleDataInt(const nlohmann::json& object, const char* key) {
    const auto text = TitleDataText(object, key);
    int value = 0;
    if (!text || !TryParseInt(*text, value)) return std::nullopt;
    return value;
}

} // namespace game
