#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A sphere collider: `radius` around `center`, in its object's space. The object's largest scale
// axis scales the radius, so the sphere stays round.
class SphereCollider : public Collider {
public:
    // --- settings (data fields of the same names)
    ColliderSetting<Vector3> center{this, {}};
    ColliderSetting<float> radius{this, 0.5f};

    ColliderShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;
    BodyShape BodyShapeAt(Vector3 scale) const override;
    void Load(Fields& fields) override;
};

} // namespace platform
