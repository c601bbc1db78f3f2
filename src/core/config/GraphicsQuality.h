#pragma once

#include <string_view>

namespace game {

// The player's choice of how much the front end draws, kept in the store under
// kGraphicsQualityKey as 0, 1 or 2. The headless game only keeps it; a front end that draws
// reads it and picks its shadows, resolution, textures and effects by it.
enum class GraphicsQuality { Low = 0, Medium = 1, High = 2 };

inline constexpr const char* kGraphicsQualityKey = "GraphicsQuality";

// "Low", "Medium" or "High".
std::string_view NameOf(GraphicsQuality quality);

// The level when the player has chosen none: the device's quality level (0 lowest, 2 highest)
// as the front end and the boot left it. The desktop sets 0 where a software renderer draws,
// the level that holds 60 frames a second there; the boot sets 1 on the devices its rule picks.
GraphicsQuality DefaultGraphicsQuality(int deviceQualityLevel);

// The stored level; nothing stored, or anything but 0, 1 or 2: the default for the device.
GraphicsQuality LoadGraphicsQuality(int deviceQualityLevel);
void SaveGraphicsQuality(GraphicsQuality quality);

} // namespace game
