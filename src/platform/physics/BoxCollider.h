#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A box collider: `size` centred on `center`, in its object's space (scaled by the object).
class BoxCollider : public Collider {
public:
    // --- settings (data fields of the same names)
    ColliderSetting<Vector3> center{this, {}};
    ColliderSetting<Vector3> size{this, {1, 1, 1}};

    ColliderShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;
    BodyShape BodyShapeAt(Vector3 scale) const override;
    void Load(Fields& fields) override;
};

} // namespace platform
