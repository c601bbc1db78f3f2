#include "app/desktop/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace desktop {

ShaderProgram::ShaderProgram(const GlFunctions& gl, std::string label, const char* vertexSource,
                             const char* fragmentSource)
    : gl_(gl), label_(std::move(label)) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        gl_.DeleteShader(vs);
        throw;
    }
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vs);
    gl_.AttachShader(program_, fs);
    gl_.LinkProgram(program_);
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint ok = 0;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl_.GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
        gl_.GetProgramInfoLog(program_, length, nullptr, log.data());
        gl_.DeleteProgram(program_);
        throw std::runtime_error("shader " + label_ + " does not link: " + log.data());
    }
}

ShaderProgram::~ShaderProgram() { gl_.DeleteProgram(program_); }

GLuint ShaderProgram::Compile(GLenum type, const char* source) const {
    const GLuint shader = gl_.CreateShader(type);
    gl_.ShaderSource(shader, 1, &source, nullptr);
    gl_.CompileShader(shader);
    GLint ok = 0;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl_.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
        gl_.GetShaderInfoLog(shader, length, nullptr, log.data());
        gl_.DeleteShader(shader);
        throw std::runtime_error("shader " + label_ + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log.data());
    }
    return shader;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end()) it = uniforms_.emplace(name, gl_.GetUniformLocation(program_, name)).first;
    return it->second;
}

} // namespace desktop
