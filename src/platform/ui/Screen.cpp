#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void Screen::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Root canvases take the screen's size: every widget may move.
    EventSystem::MarkLayoutChanged(engine());
}

} // namespace platform
