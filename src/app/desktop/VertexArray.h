#pragma once

#include <cstddef>
#include <initializer_list>

#include "app/desktop/GlFunctions.h"

namespace desktop {

// One float attribute of an interleaved vertex: the shader location it feeds, how many floats it
// has and where they start in the vertex.
struct VertexAttribute {
    GLuint location;
    GLint floats;
    std::size_t offset;
};

// A GL vertex array with its own vertex buffer (and index buffer, when asked for) and the layout
// of its vertices set once; all of it freed with it.
class VertexArray {
public:
    enum class Indices { None, Own };

    // An array with no buffers, for shaders that make their vertices themselves.
    explicit VertexArray(const GlFunctions& gl);
    // An array reading vertices of `stride` bytes from its buffer.
    VertexArray(const GlFunctions& gl, std::size_t stride, std::initializer_list<VertexAttribute> attributes,
                Indices indices = Indices::None);
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    void Bind() const { gl_.BindVertexArray(vao_); }
    // Binds the array and replaces the contents of its vertex buffer (`usage` as glBufferData takes it).
    void StoreVertices(const void* data, std::size_t bytes, GLenum usage) const;
    // Binds the array and replaces the contents of its index buffer.
    void StoreIndices(const void* data, std::size_t bytes, GLenum usage) const;

private:
    const GlFunctions& gl_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0; // buffers stay 0 when the array has none
};

} // namespace desktop
