#pragma once

#include <cstdint>
#include <string>

namespace game {

// Impact effects; the name of a value is the last element of its template path.
enum class HitEffect : std::int32_t {
    Effect_Blood = 0,
    Effect_Wood = 1,
    Effect_Iron = 2,
    Effect_Ground = 3,
    Effect_IceWall = 4
};

inline std::string HitEffectName(HitEffect effect) {
    switch (effect) {
    case HitEffect::Effect_Blood:
        return "Effect_Blood";
    case HitEffect::Effect_Wood:
        return "Effect_Wood";
    case HitEffect::Effect_Iron:
        return "Effect_Iron";
    case HitEffect::Effect_Ground:
        return "Effect_Ground";
    case HitEffect::Effect_IceWall:
        return "Effect_IceWall";
    }
    return std::to_string(static_cast<std::int32_t>(effect));
}

} // namespace game
