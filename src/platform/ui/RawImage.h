#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace platform {

// A texture drawn in the widget's rectangle (downloaded pictures, a camera's render texture).
// uvRect is the part of the texture shown, in fractions with (0, 0) at the picture's
// bottom-left.
//
// Data: Graphic's, "texture" (resource path of a picture or a render texture), "uvRect"
// ([x, y, width, height]).
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    const Texture* mainTexture() const override { return texture.get(); }
    // Sizes the widget to the texture's pixels.
    void SetNativeSize() override;

    void Load(Fields& fields) override;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& out) const override;
};

} // namespace platform
