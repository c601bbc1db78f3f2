#include "platform/ui/Outline.h"

namespace platform {

void Outline::ModifyMesh(std::vector<UIVertex>& vertices) {
    const Vector2 d = effectDistance;
    std::vector<UIVertex> out;
    out.reserve(vertices.size() * 5);
    AppendCopy(vertices, {d.x, d.y}, out);
    AppendCopy(vertices, {d.x, -d.y}, out);
    AppendCopy(vertices, {-d.x, d.y}, out);
    AppendCopy(vertices, {-d.x, -d.y}, out);
    out.insert(out.end(), vertices.begin(), vertices.end());
    vertices = std::move(out);
}

} // namespace platform
