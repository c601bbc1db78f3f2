#pragma once

#include <string>
#include <unordered_map>

#include "app/desktop/GlFunctions.h"

namespace desktop {

// A linked vertex and fragment shader pair with its uniforms looked up by name.
class ShaderProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log (named by `label`) on
    // failure. Sources give their attribute locations with layout qualifiers.
    ShaderProgram(const GlFunctions& gl, std::string label, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { gl_.UseProgram(program_); }
    // The location of a uniform (−1 when the shader has none by that name; GL ignores −1).
    GLint Uniform(const char* name);

private:
    GLuint Compile(GLenum type, const char* source) const;

    const GlFunctions& gl_;
    std::string label_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace desktop
