#pragma once

#include <optional>

#include "core/config/GraphicsQuality.h"

namespace desktop {

// What the renderer does at a graphics quality level. Header-only, free of GL, so that the
// levels can be checked without a window.
struct GraphicsProfile {
    int shadowSize = 0;     // texels a side of the sun's shadow map; 0: no shadows
    int shadowTaps = 0;     // filtered depth comparisons a pixel (each a 2 × 2 blend): 1 or 4
    float shadowRadius = 0; // metres round the view the map holds (ShadowFit): its sharpness and reach
    float renderScale = 1;  // the scene's resolution against the window's
    bool textures = false;  // the maps' surface textures
    int effects = 1;        // for the effects: 0 the fewest, 1 the usual, 2 the most

    bool shadows() const { return shadowSize > 0; }

    static GraphicsProfile For(game::GraphicsQuality quality) {
        switch (quality) {
        case game::GraphicsQuality::Low:
            return {0, 0, 0, 1.0f, false, 0};
        case game::GraphicsQuality::Medium:
            return {1024, 1, 80, 1.0f, true, 1};
        case game::GraphicsQuality::High:
            break;
        }
        return {2048, 4, 110, 1.0f, true, 2};
    }

    // The level's profile with what the command line asks for over it: a render scale, and the
    // textures on (`--textures` only turns them on).
    static GraphicsProfile For(game::GraphicsQuality quality, std::optional<float> renderScale, bool textures) {
        GraphicsProfile p = For(quality);
        if (renderScale) p.renderScale = *renderScale;
        p.textures = p.textures || textures;
        return p;
    }

    bool operator==(const GraphicsProfile&) const = default;
};

} // namespace desktop
