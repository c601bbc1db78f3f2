#pragma once

#include <algorithm>

#include "platform/math/Vector3.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

// A widget's box on its canvas, optionally grown or shrunk by `scale` about its centre (a pulse).
inline platform::Rect Bounds(const platform::RectTransform& rt, float scale = 1) {
    const auto c = rt.canvasCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
    for (const auto p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2 * scale, hh = (y1 - y0) / 2 * scale;
    return platform::Rect::MinMax(cx - hw, cy - hh, cx + hw, cy + hh);
}

inline bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

inline bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
           inner.yMax() <= outer.yMax();
}

} // namespace testing_support
