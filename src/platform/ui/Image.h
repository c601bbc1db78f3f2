#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace platform {

class Sprite;

// A sprite drawn in the widget's rectangle (a plain rectangle in its colour when it has none).
//
// Simple stretches the sprite over the rectangle (keeping its proportions with preserveAspect).
// Sliced keeps the sprite's border at its size and stretches the middle (nine parts; one canvas
// unit per pixel at 100 pixels per unit); without a border it draws as Simple. Tiled draws as
// Simple. Filled draws the part fillAmount (0 to 1) of the picture: Horizontal from the left
// (fillOrigin 0) or right (1), Vertical from the bottom (0) or top (1); Radial90 about a corner
// (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right), Radial180 about an edge's middle
// (0 bottom, 1 left, 2 top, 3 right), Radial360 about the centre starting at the bottom (0),
// right (1), top (2) or left (3), clockwise unless fillClockwise is false. Pointers hit the
// whole rectangle whatever the fill.
//
// Data: Graphic's, "sprite" (resource path), "imageType" ("Simple" | "Sliced" | "Tiled" | "Filled"),
// "fillMethod" ("Horizontal" | "Vertical" | "Radial90" | "Radial180" | "Radial360"),
// "fillOrigin", "fillAmount", "fillClockwise", "fillCenter", "preserveAspect".
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true; // Sliced: draw the middle part
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    const Texture* mainTexture() const override;
    // Sizes the widget to the sprite's pixels (at 100 pixels per unit).
    void SetNativeSize() override;

    void Load(Fields& fields) override;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& out) const override;

private:
    Rect DrawingRect() const;
    void AddSimple(std::vector<UIVertex>& out, Rect r, Color32 c) const;
    void AddSliced(std::vector<UIVertex>& out, Rect r, Color32 c) const;
    void AddFilled(std::vector<UIVertex>& out, Rect r, Color32 c) const;
    Vector2 UV(Vector2 normalized) const;

    float fillAmount_ = 1;
};

} // namespace platform
