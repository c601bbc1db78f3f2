#pragma once

namespace desktop {

// The vertex shader of coloured quads (particles, trails, lines, impact marks, bursts, glows): each
// vertex brings its position, colour and corner of the quad (for round, soft edges), unlit.
inline constexpr const char* kColouredQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

} // namespace desktop
