#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// A line through points (aiming guides, laser sights, debug rays), drawn as a ribbon of `width`
// facing the camera.
class LineRenderer : public Component {
public:
    std::vector<Vector3> points; // in world space, or in the object's space without useWorldSpace
    bool useWorldSpace = true;
    float width = 0.05f; // metres
    Color color = Color::white();

    int positionCount() const { return static_cast<int>(points.size()); }
    // The points in world space.
    std::vector<Vector3> WorldPoints() const;

    // Reads points ([[x, y, z], ...]), useWorldSpace, width and color.
    void Load(Fields& fields) override;
};

} // namespace platform
