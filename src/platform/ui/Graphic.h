#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class Canvas;
class RectTransform;
class Texture;

// One corner of a widget's triangles: a position in the widget's own units (relative to its
// pivot), a colour and a texture coordinate ((0, 0) the first pixel of the texture's first row).
struct UIVertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

// A widget that draws: the base of images, raw images and texts. It draws triangles
// (BuildMesh) over its texture (mainTexture), tinted by rendererColor(), clipped to
// RectMask2D::ClipRectOf(its object); effects on the same object (Shadow, Outline, any
// BaseMeshEffect) change the triangles in component order.
// With raycastTarget it takes pointer events inside its rectangle.
//
// Data: "color", "raycastTarget".
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by controls, not by data: the colour tint of a button's state and the alpha a toggle
    // gives its check mark. Both multiply the colour when drawing.
    Color tint = Color::white();
    float rendererAlpha = 1;

    RectTransform* rectTransform() const;
    // The nearest canvas up the hierarchy.
    Canvas* canvas() const;
    // The multiplier the renderer applies to the vertex colours: the tint, with its alpha
    // multiplied by rendererAlpha and the canvas groups' alpha.
    Color rendererColor() const;
    // The widget's final alpha: its colour's alpha times rendererColor's (0 for the graphic of
    // a Mask that hides it).
    float drawnAlpha() const;
    // Whether a screen point hits the widget (inside its rectangle and the masks above it).
    virtual bool Raycast(Vector2 screenPoint) const;

    // The widget's triangles (three vertices each) after every enabled mesh effect.
    void BuildMesh(std::vector<UIVertex>& out);
    virtual const Texture* mainTexture() const { return nullptr; }
    // Sizes the widget to its content's natural size (an image to its sprite).
    virtual void SetNativeSize() {}

    void Load(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The widget's own triangles. The base draws its rectangle in its colour.
    virtual void OnPopulateMesh(std::vector<UIVertex>& out) const;
    // Two triangles over a rectangle, in the order top-left, top-right, bottom-right,
    // bottom-right, bottom-left, top-left. uvMin is the texture coordinate of the bottom-left.
    static void AddQuad(std::vector<UIVertex>& out, Vector2 min, Vector2 max, Color32 color, Vector2 uvBottomLeft,
                        Vector2 uvTopRight);
};

} // namespace platform
