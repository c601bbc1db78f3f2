#pragma once

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/render/RenderTexture.h"

namespace platform {

class GameObject;

// A view into the scene. Cameras draw in order of `depth` (lowest first); each draws the objects
// whose layer bit is in its `cullingMask`. UI canvases name the camera they draw through.
// A camera looks along its object's forward (+Z) with its up (+Y) up.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1; // every layer
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height, metres
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<const RenderTexture> targetTexture; // draws into a picture instead of the screen

    // The camera tagged "MainCamera" that is active, or nullptr.
    static Camera* main();
    // Every active and enabled camera of the loaded scenes in drawing order: those that draw
    // into a texture first, then those that draw to the screen, each group by depth (equal
    // depths keep scene order).
    static std::vector<Camera*> allCameras();

    // Whether this camera draws things on `layer` (0 to 31).
    bool DrawsLayer(int layer) const;
    // Whether this camera draws the renderers of `object` (by its layer).
    bool Draws(const GameObject& object) const;

    // Reads fieldOfView, nearClipPlane, farClipPlane, depth, cullingMask, orthographic,
    // orthographicSize, clearFlags, backgroundColor, and targetTexture as
    // { "width": W, "height": H } (a new picture of that size).
    void Load(Fields& fields) override;
};

} // namespace platform
