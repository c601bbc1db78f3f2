#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {

class RenderTexture;

// A view into the scene. Cameras draw in order of `depth` (lowest first); each draws the objects
// whose layer bit is in its `cullingMask`. UI canvases name the camera they draw through.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60;                 // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1;                   // every layer
    bool orthographic = false;
    float orthographicSize = 5;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture; // draws into a picture instead of the screen

    // The camera tagged "MainCamera" that is active, or nullptr.
    static Camera* main();

    void Load(Fields& fields) override;
};

} // namespace platform
