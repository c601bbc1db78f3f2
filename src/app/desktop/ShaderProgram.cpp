#include "app/desktop/ShaderProgram.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace desktop {
namespace {

// Empty when `object` (a shader or a program) passed the step `status` names, else the driver's
// log of it. `getiv` and `getLog` are the shader's or the program's pair of queries.
std::optional<std::string> FailureLog(GLuint object, GLenum status, decltype(GlFunctions::GetShaderiv) getiv,
                                      decltype(GlFunctions::GetShaderInfoLog) getLog) {
    GLint ok = 0;
    getiv(object, status, &ok);
    if (ok) return std::nullopt;
    GLint length = 0;
    getiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    getLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

} // namespace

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
    if (const auto log = FailureLog(program_, GL_LINK_STATUS, gl_.GetProgramiv, gl_.GetProgramInfoLog)) {
        gl_.DeleteProgram(program_);
        throw std::runtime_error("shader " + label_ + " does not link: " + *log);
    }
}

ShaderProgram::~ShaderProgram() { gl_.DeleteProgram(program_); }

GLuint ShaderProgram::Compile(GLenum type, const char* source) const {
    const GLuint shader = gl_.CreateShader(type);
    gl_.ShaderSource(shader, 1, &source, nullptr);
    gl_.CompileShader(shader);
    if (const auto log = FailureLog(shader, GL_COMPILE_STATUS, gl_.GetShaderiv, gl_.GetShaderInfoLog)) {
        gl_.DeleteShader(shader);
        throw std::runtime_error("shader " + label_ + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + *log);
    }
    return shader;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end()) it = uniforms_.emplace(name, gl_.GetUniformLocation(program_, name)).first;
    return it->second;
}

} // namespace desktop
