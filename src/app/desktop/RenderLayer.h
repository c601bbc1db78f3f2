#pragma once

#include "app/desktop/GlMath.h"
#include "app/desktop/PixelBox.h"

namespace platform {
class Camera;
}

namespace desktop {

// What one camera has just drawn, with its target still bound and its viewport set.
struct CameraView {
    const platform::Camera& camera;
    Mat4 view; // engine world to GL eye space
    Mat4 projection;
    int width = 0; // pixels of the target
    int height = 0;
    bool toTexture = false;
};

// The window after every camera has drawn, bound with a viewport over all of it.
struct ScreenView {
    int width = 0; // pixels of the window's drawable area
    int height = 0;
};

// Something the desktop renderer draws along with the scene. The UI renderer is one: canvases
// drawn through a camera draw in AfterCamera, screen-space canvases (the HUD, windows, menus)
// in Overlay. Layers draw in the order they were added.
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    // Before any camera draws a frame of the window's size.
    virtual void BeginFrame(const ScreenView& /*screen*/) {}
    // The pixels of the window where what the cameras draw may still show once Overlay has
    // drawn: `open` less what this layer will cover with solid pixels. After BeginFrame.
    virtual PixelBox SceneShowsIn(const ScreenView& /*screen*/, const PixelBox& open) { return open; }
    // Whether AfterCamera draws anything for `camera`.
    virtual bool DrawsAfter(const platform::Camera& /*camera*/) const { return true; }
    // After `view.camera` has drawn the scene.
    virtual void AfterCamera(const CameraView& /*view*/) {}
    // After every camera, over the whole window.
    virtual void Overlay(const ScreenView& /*screen*/) {}
    // After the frame is drawn.
    virtual void EndFrame() {}
};

} // namespace desktop
