#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"

namespace platform {

std::vector<TrailPoint> TrailRenderer::path() const {
    std::vector<TrailPoint> out(points_.begin(), points_.end());
    if (emitting) {
        const Vector3 here = transform().position();
        if (out.empty() || !(out.back().position == here)) out.push_back({here, engine().time().time});
    }
    return out;
}

Color TrailRenderer::ColorAt(double pointTime) const {
    const double age = engine().time().time - pointTime;
    const float left = time > 0 ? Mathf::Clamp01(1.0f - static_cast<float>(age / time)) : 0.0f;
    return {color.r, color.g, color.b, color.a * left};
}

void TrailRenderer::LateUpdate() {
    const double now = engine().time().time;
    const auto expired =
        std::find_if(points_.begin(), points_.end(), [&](const TrailPoint& p) { return now - p.time < time; });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::Load(Fields& f) {
    f.GetAtLeast("time", time, 0);
    f.GetAtLeast("width", width, 0);
    f.Get("color", color);
    f.GetAtLeast("minVertexDistance", minVertexDistance, 0);
    f.Get("emitting", emitting);
}

} // namespace platform
