#pragma once

#include "platform/math/Vector3.h"

#include <algorithm>

namespace platform {

// An axis-aligned box by its two corners; the broadphase's unit of space.
struct Aabb {
    Vector3 min;
    Vector3 max;

    static Aabb FromCenterExtents(Vector3 center, Vector3 extents) { return {center - extents, center + extents}; }

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    // Half the surface area: the cost the tree minimises.
    float perimeter() const {
        const Vector3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }

    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
               o.max.z <= max.z;
    }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    Aabb Expanded(float margin) const {
        const Vector3 m{margin, margin, margin};
        return {min - m, max + m};
    }
    // (std::min and std::max inline where Vector3::Min and Max call the library's fmin and fmax.)
    static Aabb Union(const Aabb& a, const Aabb& b) {
        return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
                {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
    }

    bool operator==(const Aabb&) const = default;
};

} // namespace platform
