#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A capsule collider: `height` from cap to cap along the local axis `direction` (0 = X, 1 = Y,
// 2 = Z) through `center`, with hemispherical caps of `radius`. A height below twice the radius
// leaves a sphere.
class CapsuleCollider : public Collider {
public:
    // --- settings (data fields of the same names)
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;
    BodyShape BodyShapeAt(Vector3 scale) const override;
    ShapeSettings shapeSettings() const override { return {center, {}, radius, height, direction}; }
    void Load(Fields& fields) override;

private:
    CapsuleDirection axis() const;
};

} // namespace platform
