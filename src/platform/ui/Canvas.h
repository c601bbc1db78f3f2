#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Rect.h"

namespace platform {

class Camera;
class Engine;
class Graphic;

// The root of a widget tree. A root canvas covers the screen: its rectangle is the screen size
// divided by its scale factor (from a CanvasScaler on the same object, else `SetScaleFactor`),
// with the origin of canvas units at its pivot (the centre unless its RectTransform says
// otherwise). Screen pixels count from the bottom-left corner, y up.
//
// Overlay canvases draw above camera canvases; camera canvases draw in the order their cameras
// draw (Camera::allCameras: by depth, equal depths in scene order); then a higher sortingOrder
// draws on top; then the canvas found later in the scene. A camera canvas whose camera is missing
// draws as an overlay; one whose camera is inactive or disabled is not drawn (and takes no
// pointer). A canvas inside another is part of its tree, unless it sets overrideSorting: then its
// subtree sorts by its own sortingOrder. This one order (CollectDrawLayers) is both the drawing
// order of the front ends and the order in which the event system looks for the widget hit.
//
// Data: "renderMode" ("ScreenSpaceOverlay" | "ScreenSpaceCamera"), "worldCamera" (path of an
// object with a Camera), "sortingOrder", "overrideSorting", "planeDistance", "scaleFactor".
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera; // draws a camera canvas
    int sortingOrder = 0;
    bool overrideSorting = false; // a nested canvas sorting on its own
    float planeDistance = 100;    // how far in front of its camera a camera canvas is drawn

    // --- geometry
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    void SetScaleFactor(float scale);
    // The canvas size in canvas units and its rectangle around the origin.
    Vector2 size() const;
    Rect rect() const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    // --- drawing
    // The camera it draws through now, or nullptr for an overlay.
    Camera* drawingCamera() const;
    // Enabled, active, and (camera canvases) with its camera active and enabled.
    bool isDrawing() const;

    // A group of widgets that draw together, bottom first.
    struct DrawLayer {
        Canvas* canvas = nullptr;       // the canvas the layer belongs to (root or overriding)
        Camera* camera = nullptr;       // nullptr for overlays
        std::vector<Graphic*> graphics; // in drawing order: parents before children, siblings in order
    };
    // Every drawing canvas's widgets that are active and enabled, from the bottom layer to the top.
    static std::vector<DrawLayer> CollectDrawLayers(Engine& engine);
    // The same for the given canvases in scene order (those that are not drawing roots are
    // skipped), into `out`, whose lists are reused.
    static void CollectDrawLayers(const std::vector<Canvas*>& canvases, std::vector<DrawLayer>& out);
    // Runs the layout pass over every active canvas now (text fitting, layout groups, transforms).
    // The UI event system runs it before the frame's pointer events and again before drawing,
    // when something changed (EventSystem::UpdateLayout).
    static void ForceUpdateCanvases(Engine& engine);
    // The same over the given canvases' trees (the roots among them).
    static void UpdateCanvases(const std::vector<Canvas*>& canvases);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Load(Fields& fields) override;

private:
    float scaleFactor_ = 1;
};

} // namespace platform
