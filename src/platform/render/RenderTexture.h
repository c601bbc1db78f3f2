#pragma once

namespace platform {

// A picture a camera draws into instead of the screen (a weapon preview, a scope view). The
// engine only describes it; the front end keeps the pixels (on the desktop, a GL texture), and
// a UI raw image can show it.
class RenderTexture {
public:
    RenderTexture(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
};

} // namespace platform
