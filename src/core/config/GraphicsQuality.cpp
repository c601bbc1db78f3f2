#include "core/config/GraphicsQuality.h"

#include <algorithm>

#include "platform/store/PreferenceStore.h"

namespace game {
namespace {
constexpr std::string_view kNames[] = {"Low", "Medium", "High"};
// Not a level: what GetInt gives when the key is missing or holds no integer.
constexpr int kNone = -1;
} // namespace

std::string_view NameOf(GraphicsQuality quality) { return kNames[static_cast<int>(quality)]; }

GraphicsQuality DefaultGraphicsQuality(int deviceQualityLevel) {
    return static_cast<GraphicsQuality>(std::clamp(deviceQualityLevel, 0, static_cast<int>(GraphicsQuality::High)));
}

GraphicsQuality LoadGraphicsQuality(int deviceQualityLevel) {
    const int stored = platform::PlayerPrefs::GetInt(kGraphicsQualityKey, kNone);
    if (stored < 0 || stored > 2) return DefaultGraphicsQuality(deviceQualityLevel);
    return static_cast<GraphicsQuality>(stored);
}

void SaveGraphicsQuality(GraphicsQuality quality) {
    platform::PlayerPrefs::SetInt(kGraphicsQualityKey, static_cast<int>(quality));
}

} // namespace game
