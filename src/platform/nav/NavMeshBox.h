#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class NavGeometry;

// A box of static geometry the navigation mesh is built on: ground slabs, buildings, crates,
// walls. Placed by its object's transform; boxes of active objects count when the scene's mesh
// is built (see NavMeshSurface).
class NavMeshBox : public Component {
public:
    Vector3 center;                // in the object's own space
    Vector3 size = Vector3::one(); // in the object's own space, scaled by the transform

    // Adds the box, placed in the world, as 12 triangles.
    void AddTo(NavGeometry& geometry) const;

    // Makes sure the scene's mesh gets built when the scene has loaded.
    void Awake() override;
    void Load(Fields& fields) override;
};

} // namespace platform
