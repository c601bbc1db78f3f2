#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace platform {

// The static geometry a navigation mesh is built from: a triangle soup in world space. A triangle's
// front is the side from which its corners run clockwise (the engine's left-handed convention), so a
// floor seen from above is clockwise; only front-up triangles can be walked on.
class NavGeometry {
public:
    // Adds one triangle and returns its index.
    int AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    // Adds an oriented box as 12 triangles facing outwards. Half extents are in the box's own axes;
    // negative ones are taken by their size.
    void AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    // Adds vertices and triangles given as index triples into `vertices`. Adds nothing and returns
    // false (with the reason in `error`) when the index count is not a multiple of three or an index
    // is out of range.
    bool AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices, std::string* error = nullptr);
    void Clear();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Three indices per triangle.
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

} // namespace platform
