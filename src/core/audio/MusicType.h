#pragma once

#include <string_view>

namespace game {

// The background music pieces; the name of a value is the name of its clip in "Music/".
enum class MusicType {
    Music_MainInterface = 0,
};

// The name of a value ("" for a value that has none).
constexpr std::string_view ToString(MusicType type) {
    switch (type) {
    case MusicType::Music_MainInterface:
        return "Music_MainInterface";
    }
    return "";
}

} // namespace game
