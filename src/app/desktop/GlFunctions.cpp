#include "app/desktop/GlFunctions.h"

#include <stdexcept>
#include <string>

#include <SDL.h>

namespace desktop {

void GlFunctions::Load() {
#define DESKTOP_GL_LOAD(name)                                                                                          \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));                                        \
    if (!name) throw std::runtime_error("the OpenGL driver has no gl" #name);
    DESKTOP_GL_FUNCTIONS(DESKTOP_GL_LOAD)
#undef DESKTOP_GL_LOAD
}

} // namespace desktop
