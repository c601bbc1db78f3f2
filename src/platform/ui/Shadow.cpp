#include "platform/ui/Shadow.h"

#include <cmath>

#include "platform/object/Fields.h"

namespace platform {

void Shadow::AppendCopy(const std::vector<UIVertex>& source, Vector2 offset, std::vector<UIVertex>& out) const {
    const Color32 c = Color32::From(effectColor);
    for (UIVertex v : source) {
        v.position += offset;
        Color32 shade = c;
        if (useGraphicAlpha) shade.a = static_cast<std::uint8_t>(std::lround(c.a * v.color.a / 255.0));
        v.color = shade;
        out.push_back(v);
    }
}

void Shadow::ModifyMesh(std::vector<UIVertex>& vertices) {
    std::vector<UIVertex> out;
    out.reserve(vertices.size() * 2);
    AppendCopy(vertices, effectDistance, out);
    out.insert(out.end(), vertices.begin(), vertices.end());
    vertices = std::move(out);
}

void Shadow::Load(Fields& f) {
    f.Get("effectColor", effectColor);
    f.Get("effectDistance", effectDistance);
    f.Get("useGraphicAlpha", useGraphicAlpha);
}

} // namespace platform
