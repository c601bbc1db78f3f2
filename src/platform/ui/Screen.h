#pragma once

#include "platform/engine/EngineSystem.h"

namespace platform {

// The size of the screen (or window) in pixels. The front end sets it; canvases follow it.
// Headless runs keep the reference size 1334 × 750.
class Screen : public EngineSystem {
public:
    explicit Screen(Engine& engine) : EngineSystem(engine) {}

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    // Sizes below one pixel are taken as one.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }

private:
    int width_ = 1334;
    int height_ = 750;
    float dpi_ = 96;
};

} // namespace platform
