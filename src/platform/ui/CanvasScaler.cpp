#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace platform {

void CanvasScaler::OnEnable() { EventSystem::MarkLayoutChanged(engine()); }

void CanvasScaler::OnDisable() { EventSystem::MarkLayoutChanged(engine()); }

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    const float blended = Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight);
    return std::exp2(blended);
}

float CanvasScaler::ComputeScaleFactor() const {
    const Screen& screen = engine().Get<Screen>();
    return ComputeScaleFactor(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

void CanvasScaler::Load(Fields& f) {
    f.GetEnum(
        "uiScaleMode", uiScaleMode,
        {{"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    f.GetAbove("referenceResolution", referenceResolution, 0);
    f.GetRange("matchWidthOrHeight", matchWidthOrHeight, 0, 1);
    f.GetAbove("scaleFactor", scaleFactor, 0);
}

} // namespace platform
