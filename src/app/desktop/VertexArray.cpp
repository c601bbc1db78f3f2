#include "app/desktop/VertexArray.h"

namespace desktop {

VertexArray::VertexArray(const GlFunctions& gl) : gl_(gl) { gl_.GenVertexArrays(1, &vao_); }

VertexArray::VertexArray(const GlFunctions& gl, std::size_t stride, std::initializer_list<VertexAttribute> attributes,
                         Indices indices)
    : gl_(gl) {
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (indices == Indices::Own) {
        // The index buffer's binding is part of the array's state.
        gl_.GenBuffers(1, &ebo_);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    }
    for (const VertexAttribute& a : attributes) {
        gl_.EnableVertexAttribArray(a.location);
        gl_.VertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                reinterpret_cast<const void*>(a.offset));
    }
    gl_.BindVertexArray(0);
}

VertexArray::~VertexArray() {
    gl_.DeleteBuffers(1, &ebo_);
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void VertexArray::StoreVertices(const void* data, std::size_t bytes, GLenum usage) const {
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
}

void VertexArray::StoreIndices(const void* data, std::size_t bytes, GLenum usage) const {
    gl_.BindVertexArray(vao_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
}

} // namespace desktop
