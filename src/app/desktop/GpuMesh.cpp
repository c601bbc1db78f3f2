#include "app/desktop/GpuMesh.h"

#include <cstdint>

namespace desktop {

GpuMesh::GpuMesh(const GlFunctions& gl, const PrimitiveMesh& mesh)
    : gl_(gl),
      array_(gl, sizeof(MeshVertex), {{0, 3, offsetof(MeshVertex, position)}, {1, 3, offsetof(MeshVertex, normal)}},
             VertexArray::Indices::Own),
      indexCount_(static_cast<GLsizei>(mesh.indices.size())), radius_(mesh.Radius()) {
    array_.StoreVertices(mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex), GL_STATIC_DRAW);
    array_.StoreIndices(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t), GL_STATIC_DRAW);
    gl_.BindVertexArray(0);
}

void GpuMesh::Draw() const {
    array_.Bind();
    gl_.DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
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
