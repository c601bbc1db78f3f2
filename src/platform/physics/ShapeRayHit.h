#pragma once

#include "platform/math/Vector3.h"

namespace platform {

// Where a ray meets one shape.
struct ShapeRayHit {
    float distance = 0; // along the normalised ray direction
    Vector3 point;      // world space
    Vector3 normal;     // unit; outward from the shape, or -direction when the ray starts inside
};

} // namespace platform
