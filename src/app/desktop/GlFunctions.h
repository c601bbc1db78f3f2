#pragma once

// The OpenGL 3.3 core functions the desktop front end uses, loaded through
// SDL_GL_GetProcAddress once a context exists (no loader library, no link to libGL).

#define GL_GLEXT_PROTOTYPES 1 // declares the prototypes, used only for their types
#include <SDL_opengl.h>

namespace desktop {

#define DESKTOP_GL_FUNCTIONS(X)                                                                                        \
    X(ActiveTexture)                                                                                                   \
    X(AttachShader)                                                                                                    \
    X(BindBuffer)                                                                                                      \
    X(BindFramebuffer)                                                                                                 \
    X(BindRenderbuffer)                                                                                                \
    X(BindTexture)                                                                                                     \
    X(BindVertexArray)                                                                                                 \
    X(BlendFunc)                                                                                                       \
    X(BlendFuncSeparate)                                                                                               \
    X(BufferData)                                                                                                      \
    X(CheckFramebufferStatus)                                                                                          \
    X(Clear)                                                                                                           \
    X(ClearColor)                                                                                                      \
    X(ClearDepth)                                                                                                      \
    X(CompileShader)                                                                                                   \
    X(CreateProgram)                                                                                                   \
    X(CreateShader)                                                                                                    \
    X(CullFace)                                                                                                        \
    X(DeleteBuffers)                                                                                                   \
    X(DeleteFramebuffers)                                                                                              \
    X(DeleteProgram)                                                                                                   \
    X(DeleteRenderbuffers)                                                                                             \
    X(DeleteShader)                                                                                                    \
    X(DeleteTextures)                                                                                                  \
    X(DeleteVertexArrays)                                                                                              \
    X(DepthFunc)                                                                                                       \
    X(DepthMask)                                                                                                       \
    X(Disable)                                                                                                         \
    X(DrawArrays)                                                                                                      \
    X(DrawBuffer)                                                                                                      \
    X(DrawElements)                                                                                                    \
    X(DrawElementsInstanced)                                                                                           \
    X(Enable)                                                                                                          \
    X(EnableVertexAttribArray)                                                                                         \
    X(Finish)                                                                                                          \
    X(FramebufferRenderbuffer)                                                                                         \
    X(FramebufferTexture2D)                                                                                            \
    X(FrontFace)                                                                                                       \
    X(GenBuffers)                                                                                                      \
    X(GenFramebuffers)                                                                                                 \
    X(GenRenderbuffers)                                                                                                \
    X(GenTextures)                                                                                                     \
    X(GenVertexArrays)                                                                                                 \
    X(GenerateMipmap)                                                                                                  \
    X(GetError)                                                                                                        \
    X(GetProgramInfoLog)                                                                                               \
    X(GetProgramiv)                                                                                                    \
    X(GetShaderInfoLog)                                                                                                \
    X(GetShaderiv)                                                                                                     \
    X(GetString)                                                                                                       \
    X(GetUniformLocation)                                                                                              \
    X(LinkProgram)                                                                                                     \
    X(PixelStorei)                                                                                                     \
    X(PolygonOffset)                                                                                                   \
    X(ReadBuffer)                                                                                                      \
    X(ReadPixels)                                                                                                      \
    X(RenderbufferStorage)                                                                                             \
    X(ShaderSource)                                                                                                    \
    X(TexImage2D)                                                                                                      \
    X(TexImage3D)                                                                                                      \
    X(TexParameteri)                                                                                                   \
    X(TexSubImage2D)                                                                                                   \
    X(TexSubImage3D)                                                                                                   \
    X(Scissor)                                                                                                         \
    X(Uniform1f)                                                                                                       \
    X(Uniform1i)                                                                                                       \
    X(Uniform2f)                                                                                                       \
    X(Uniform3f)                                                                                                       \
    X(Uniform4f)                                                                                                       \
    X(UniformMatrix3fv)                                                                                                \
    X(UniformMatrix4fv)                                                                                                \
    X(UseProgram)                                                                                                      \
    X(VertexAttribDivisor)                                                                                             \
    X(VertexAttribPointer)                                                                                             \
    X(Viewport)

// One pointer per function, named without the "gl" prefix: gl.Clear(GL_COLOR_BUFFER_BIT).
struct GlFunctions {
#define DESKTOP_GL_DECLARE(name) decltype(&::gl##name) name = nullptr;
    DESKTOP_GL_FUNCTIONS(DESKTOP_GL_DECLARE)
#undef DESKTOP_GL_DECLARE

    // Loads every function from the current context; throws std::runtime_error naming the
    // first one the driver lacks.
    void Load();
};

} // namespace desktop
