#include "app/desktop/GpuMesh.h"

#include <cstddef>
#include <cstdint>

namespace desktop {

GpuMesh::GpuMesh(const GlFunctions& gl, const PrimitiveMesh& mesh)
    : gl_(gl),
      array_(gl, sizeof(MeshVertex), {{0, 3, offsetof(MeshVertex, position)}, {1, 3, offsetof(MeshVertex, normal)}},
             VertexArray::Indices::Own),
      indexCount_(static_cast<GLsizei>(mesh.indices.size())), radius_(mesh.Radius()) {
    array_.StoreVertices(mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex), GL_STATIC_DRAW);
    array_.StoreIndices(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t), GL_STATIC_DRAW);
    gl_.GenBuffers(1, &instanceBuffer_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    auto perInstance = [&](GLuint location, GLint floats, std::size_t offset) {
        gl_.EnableVertexAttribArray(location);
        gl_.VertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                reinterpret_cast<const void*>(offset));
        gl_.VertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column) {
        perInstance(4 + column, 4, offsetof(MeshInstance, model) + column * 4 * sizeof(float));
    }
    for (GLuint column = 0; column < 3; ++column) {
        perInstance(8 + column, 3, offsetof(MeshInstance, normal) + column * 3 * sizeof(float));
    }
    perInstance(11, 4, offsetof(MeshInstance, color));
    perInstance(12, 1, offsetof(MeshInstance, emissive));
    perInstance(13, 1, offsetof(MeshInstance, surface));
    gl_.BindVertexArray(0);
}

GpuMesh::~GpuMesh() { gl_.DeleteBuffers(1, &instanceBuffer_); }

void GpuMesh::DrawInstances(const MeshInstance* instances, std::size_t count) const {
    if (count == 0) return;
    array_.Bind();
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each time, so the driver need not wait for the previous draw.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances, GL_STREAM_DRAW);
    gl_.DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

DynamicBuffer::DynamicBuffer(const GlFunctions& gl)
    : gl_(gl),
      array_(
          gl, sizeof(EffectVertex),
          {{0, 3, offsetof(EffectVertex, x)}, {2, 4, offsetof(EffectVertex, r)}, {3, 2, offsetof(EffectVertex, u)}}) {}

void DynamicBuffer::Draw(const EffectVertex* vertices, std::size_t count) const {
    if (count == 0) return;
    // A fresh store each time, so the driver need not wait for the previous draw.
    array_.StoreVertices(vertices, count * sizeof(EffectVertex), GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

} // namespace desktop
