#pragma once

#include <cstddef>

#include "app/desktop/GlFunctions.h"
#include "app/desktop/PrimitiveMesh.h"
#include "app/desktop/VertexArray.h"

namespace desktop {

// What one copy of a mesh drawn among many has of its own.
struct MeshInstance {
    float model[16]; // object to world, column by column
    float normal[9]; // the normals' matrix, column by column
    float color[4];  // RGBA
    float emissive;  // 1: the colour as it is, unlit
    float surface;   // the layer of its detail texture (SurfaceTextures), 0 for none
};

// The vertex shader's declarations of the attributes below, but for the surface layer (13), which
// only the lit shader reads.
inline constexpr const char* kMeshAttributes = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aColor;
layout(location = 12) in float aEmissive;
)";

// A triangle mesh in GPU buffers: positions at attribute 0, normals at attribute 1; and a buffer
// of instances feeding attributes 4 to 7 (model matrix), 8 to 10 (normal matrix), 11 (colour),
// 12 (emissive) and 13 (surface texture layer), one instance each.
class GpuMesh {
public:
    GpuMesh(const GlFunctions& gl, const PrimitiveMesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws the mesh once for each instance, in order, in one call.
    void DrawInstances(const MeshInstance* instances, std::size_t count) const;
    // The radius about the mesh's origin that holds all of it.
    float radius() const { return radius_; }

private:
    const GlFunctions& gl_;
    VertexArray array_;
    GLsizei indexCount_ = 0;
    float radius_ = 0;
    GLuint instanceBuffer_ = 0;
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
