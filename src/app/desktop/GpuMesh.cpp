#include "app/desktop/GpuMesh.h"

#include <cstdint>

namespace desktop {
namespace {
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
} // namespace

GpuMesh::GpuMesh(const GlFunctions& gl, const PrimitiveMesh& mesh)
    : gl_(gl), indexCount_(static_cast<GLsizei>(mesh.indices.size())) {
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.GenBuffers(1, &ebo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    gl_.BindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    gl_.DeleteBuffers(1, &ebo_);
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw() const {
    gl_.BindVertexArray(vao_);
    gl_.DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

DynamicBuffer::DynamicBuffer(const GlFunctions& gl) : gl_(gl) {
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), Offset(offsetof(EffectVertex, x)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), Offset(offsetof(EffectVertex, r)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), Offset(offsetof(EffectVertex, u)));
    gl_.BindVertexArray(0);
}

DynamicBuffer::~DynamicBuffer() {
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void DynamicBuffer::Draw(const EffectVertex* vertices, std::size_t count) const {
    if (count == 0) return;
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each time, so the driver need not wait for the previous draw.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(EffectVertex)), vertices, GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

} // namespace desktop
