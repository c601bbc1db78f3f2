#pragma once

#include <cstddef>

#include "app/desktop/GlFunctions.h"
#include "app/desktop/PrimitiveMesh.h"
#include "app/desktop/VertexArray.h"

namespace desktop {

// A triangle mesh in GPU buffers: positions at attribute 0, normals at attribute 1.
class GpuMesh {
public:
    GpuMesh(const GlFunctions& gl, const PrimitiveMesh& mesh);
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    // The radius about the mesh's origin that holds all of it.
    float radius() const { return radius_; }

private:
    const GlFunctions& gl_;
    VertexArray array_;
    GLsizei indexCount_ = 0;
    float radius_ = 0;
};

// Vertices rebuilt every draw (particles, trails, lines): position at 0, colour at 2, a corner
// coordinate at 3.
struct EffectVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};

class DynamicBuffer {
public:
    explicit DynamicBuffer(const GlFunctions& gl);
    DynamicBuffer(const DynamicBuffer&) = delete;
    DynamicBuffer& operator=(const DynamicBuffer&) = delete;

    // Draws a triangle list.
    void Draw(const EffectVertex* vertices, std::size_t count) const;

private:
    const GlFunctions& gl_;
    VertexArray array_;
};

} // namespace desktop
