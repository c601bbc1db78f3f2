#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A capsule collider: `height` from cap to cap along the local axis `direction` (0 = X, 1 = Y,
// 2 = Z) through `center`, with hemispherical caps of `radius`. A height below twice the radius
// leaves a sphere.
class CapsuleCollider : public Collider {
public:
    // --- settings (data fields of the same names)
    ColliderSetting<Vector3> center{this, {}};
    ColliderSetting<float> radius{this, 0.5f};
    ColliderSetting<float> height{this, 2};
    ColliderSetting<int> direction{this, 1};

    ColliderShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;
    BodyShape BodyShapeAt(Vector3 scale) const override;
    void Load(Fields& fields) override;

private:
    CapsuleDirection axis() const;
};

} // namespace platform
