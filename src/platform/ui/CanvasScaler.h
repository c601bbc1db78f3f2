#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// Sets the scale factor of the canvas on its object from the screen size (Screen).
//
// ScaleWithScreenSize: the canvas keeps the reference resolution's width (matchWidthOrHeight
// 0), its height (1), or a blend of the two in logarithmic space, so on a 2:1 screen matching
// height gives a canvas 750 units high and wider than 1334. ConstantPixelSize: `scaleFactor`.
//
// Data: "uiScaleMode" ("ScaleWithScreenSize" | "ConstantPixelSize"), "referenceResolution",
// "matchWidthOrHeight", "scaleFactor".
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1334, 750};
    float matchWidthOrHeight = 0; // 0: match width, 1: match height
    float scaleFactor = 1;        // for ConstantPixelSize

    // Screen pixels per canvas unit for a screen of that size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // ... for the engine's Screen.
    float ComputeScaleFactor() const;

    void Load(Fields& fields) override;
    // Its canvas changes size when it comes or goes (its fields are compared once a frame).
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
