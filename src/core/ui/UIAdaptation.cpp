#include "core/ui/UIAdaptation.h"

#include "core/config/GameConfig.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Screen.h"

namespace game {

void UIAdaptation::Start() {
    auto* scaler = GetComponent<platform::CanvasScaler>();
    if (!scaler) return;
    const auto& screen = engine().Get<platform::Screen>();
    const float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
    scaler->matchWidthOrHeight = aspect > GameConfig::standard_aspect ? 1.0f : 0.0f;
}

} // namespace game
