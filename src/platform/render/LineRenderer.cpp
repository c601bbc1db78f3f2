#include "platform/render/LineRenderer.h"

#include "platform/object/Fields.h"

namespace platform {

std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return points;
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (const Vector3& p : points) out.push_back(transform().TransformPoint(p));
    return out;
}

void LineRenderer::Load(Fields& f) {
    if (const nlohmann::json* v = f.Raw("points")) {
        if (!v->is_array()) f.Fail("points", "expected an array of [x, y, z]");
        points.clear();
        for (const auto& p : *v) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
                f.Fail("points", "point " + std::to_string(points.size()) + " is not [x, y, z]");
            }
            points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
    }
    f.Get("useWorldSpace", useWorldSpace);
    f.GetAtLeast("width", width, 0);
    f.Get("color", color);
}

} // namespace platform
