#pragma once

// Where the sun's shadow map lies: an orthographic box along the light around the part of a
// camera's view that gets shadows. Header-only and free of GL, so that its fit can be checked.

#include <algorithm>
#include <cmath>

#include "app/desktop/GlMath.h"

namespace desktop {

struct ShadowFit {
    Mat4 viewProjection; // engine world to the map's clip space (x, y across it, z along the light)
    Vector3 centre;      // of the sphere the box holds
    float radius = 0;    // of that sphere: half the box's side
    float texel = 0;     // metres a texel of the map covers
    float reach = 0;     // how far along the view shadows go
};

// The sphere round the slice of a view from `nearPlane` to `farPlane` along it, whose corners lie
// `tanDiagonal` times their distance off its axis: its centre's distance along the axis and its
// radius. A wide view's sphere is centred on the far face; a narrow one's, between the faces.
inline void ViewSliceSphere(float nearPlane, float farPlane, float tanDiagonal, float& along, float& radius) {
    const float t2 = tanDiagonal * tanDiagonal;
    along = std::min(farPlane, 0.5f * (nearPlane + farPlane) * (1 + t2));
    const float dn = along - nearPlane, df = farPlane - along;
    radius = std::sqrt(std::max(dn * dn + nearPlane * nearPlane * t2, df * df + farPlane * farPlane * t2));
}

// The box for a perspective view at `eye` looking along `forward` with a vertical field of view
// of `fovY` degrees and width over height `aspect`, for a map `size` texels a side. Shadows reach
// as far along the view as the sphere round the shadowed slice stays within `maxRadius` (a
// narrow view, through a scope, sees them farther at the same sharpness), at most `farPlane`.
// The sphere's radius follows only the view's shape, and its centre moves across the light in
// whole texels, so the map's texels stay where they are on the ground as the camera moves and
// turns: the shadows' edges do not crawl. `behind` metres toward the sun are kept for casters
// outside the sphere (a tall wall between it and the sun).
inline ShadowFit FitShadow(Vector3 lightDirection, Vector3 eye, Vector3 forward, float fovY, float aspect,
                           float nearPlane, float farPlane, int size, float maxRadius, float behind = 150) {
    ShadowFit fit;
    const float tanV = std::tan(fovY * platform::Mathf::Deg2Rad * 0.5f);
    const float tanDiagonal = tanV * std::sqrt(1 + aspect * aspect);
    // The farthest reach whose sphere fits (the radius grows with the reach).
    float low = nearPlane, high = std::max(nearPlane, farPlane), along = 0, radius = 0;
    ViewSliceSphere(nearPlane, high, tanDiagonal, along, radius);
    if (radius > maxRadius) {
        for (int i = 0; i < 24; ++i) {
            const float mid = 0.5f * (low + high);
            ViewSliceSphere(nearPlane, mid, tanDiagonal, along, radius);
            (radius > maxRadius ? high : low) = mid;
        }
        ViewSliceSphere(nearPlane, low, tanDiagonal, along, radius);
        high = low;
    }
    fit.reach = high;
    fit.radius = radius;
    fit.texel = 2 * radius / static_cast<float>(std::max(1, size));

    const Vector3 d = lightDirection.normalized();
    const Vector3 up = std::fabs(d.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Quaternion rotation = Quaternion::LookRotation(d, up);
    const Vector3 across = rotation * Vector3{1, 0, 0}, upward = rotation * Vector3{0, 1, 0};
    const Vector3 centre = eye + forward.normalized() * along;
    // The centre across the light in whole texels; along it, anywhere.
    auto snap = [&](float v) { return std::floor(v / fit.texel + 0.5f) * fit.texel; };
    fit.centre = across * snap(Vector3::Dot(centre, across)) + upward * snap(Vector3::Dot(centre, upward)) +
                 d * Vector3::Dot(centre, d);
    const Vector3 lightEye = fit.centre - d * (radius + behind);
    fit.viewProjection = Mat4::Orthographic(radius, 1, 0, 2 * radius + behind) * Mat4::View(lightEye, rotation);
    return fit;
}

} // namespace desktop
