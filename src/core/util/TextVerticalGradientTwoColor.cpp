#include "core/util/TextVerticalGradientTwoColor.h"

#include "platform/object/Fields.h"
#include "platform/ui/Graphic.h"

namespace game {

void TextVerticalGradientTwoColor::Load(platform::Fields& f) {
    f.Get("colorTop", colorTop);
    f.Get("colorBottom", colorBottom);
}

void TextVerticalGradientTwoColor::ModifyMesh(std::vector<platform::UIVertex>& vertices) {
    const platform::Color32 top = platform::Color32::From(colorTop);
    const platform::Color32 bottom = platform::Color32::From(colorBottom);
    // Six vertices (two triangles) per character: 0, 1 and 5 are its top, 2, 3 and 4 its bottom.
    for (size_t q = 0; q + 6 <= vertices.size(); q += 6) {
        for (size_t i : {0u, 1u, 5u}) vertices[q + i].color = top;
        for (size_t i : {2u, 3u, 4u}) vertices[q + i].color = bottom;
    }
}

} // namespace game
