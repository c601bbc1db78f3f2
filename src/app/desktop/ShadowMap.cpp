#include "app/desktop/ShadowMap.h"

#include <string>

#include "platform/log/Log.h"

namespace desktop {
namespace {

constexpr const char* kCasterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";
constexpr const char* kCasterFragment = R"(#version 330 core
void main() {}
)";

constexpr const char* kVertexPart = R"(
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
out vec3 vShadow;
void ShadowPlace(vec3 world, vec3 normal) { vShadow = (uShadowMatrix * vec4(world + normal * uShadowOffset, 1.0)).xyz; }
)";

// Four taps a texel apart on a turned grid make a 3 × 3 texel blend with the hardware's 2 × 2;
// the map fades out over its last tenth so that its edge does not show as a line.
constexpr const char* kFragmentPart = R"(
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform int uShadowTaps;
uniform float uShadowTexel;
float Sunlight() {
    vec2 edge = abs(vShadow.xy * 2.0 - 1.0);
    float out_ = smoothstep(0.9, 1.0, max(edge.x, edge.y));
    if (out_ >= 1.0 || vShadow.z >= 1.0) return 1.0;
    float lit;
    if (uShadowTaps > 1) {
        vec2 a = vec2(0.4, 1.1) * uShadowTexel, b = vec2(1.1, -0.4) * uShadowTexel;
        lit = 0.25 * (texture(uShadowMap, vec3(vShadow.xy + a, vShadow.z)) +
                      texture(uShadowMap, vec3(vShadow.xy - a, vShadow.z)) +
                      texture(uShadowMap, vec3(vShadow.xy + b, vShadow.z)) +
                      texture(uShadowMap, vec3(vShadow.xy - b, vShadow.z)));
    } else {
        lit = texture(uShadowMap, vShadow);
    }
    return mix(lit, 1.0, out_);
}
// The colour between `shade` and `sun` by the share of sunlight; where the two are the same (faces
// turned from the sun, fogged out of sight) the map is not read.
vec3 InSun(vec3 shade, vec3 sun) {
    vec3 d = sun - shade;
    if (max(d.r, max(d.g, d.b)) < 0.004) return sun;
    return shade + d * Sunlight();
}
)";

} // namespace

ShadowMap::ShadowMap(const GlFunctions& gl)
    : gl_(gl), casterShader_(gl, "shadow caster", kCasterVertex, kCasterFragment) {}

ShadowMap::~ShadowMap() { Free(); }

const char* ShadowMap::VertexPart() { return kVertexPart; }
const char* ShadowMap::FragmentPart() { return kFragmentPart; }

void ShadowMap::Free() {
    if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (depth_) gl_.DeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    size_ = 0;
}

bool ShadowMap::SetSize(int size) {
    if (size == size_) return true;
    Free();
    if (size <= 0) return true;
    gl_.GenTextures(1, &depth_);
    gl_.BindTexture(GL_TEXTURE_2D, depth_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    gl_.DrawBuffer(GL_NONE);
    gl_.ReadBuffer(GL_NONE);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        platform::Log::Error("no shadows: the driver refuses a " + std::to_string(size) + " x " + std::to_string(size) +
                             " depth frame buffer");
        Free();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::Begin(const ShadowFit& fit) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, size_, size_);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_FRONT);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 2.0f);
    casterShader_.Use();
    gl_.UniformMatrix4fv(casterShader_.Uniform("uViewProjection"), 1, GL_FALSE, fit.viewProjection.m);
}

void ShadowMap::End() {
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.CullFace(GL_BACK);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Mat4 ShadowMap::TextureMatrix(const ShadowFit& fit) {
    Mat4 bias = Mat4::Translation({0.5f, 0.5f, 0.5f}) * Mat4::Scale({0.5f, 0.5f, 0.5f});
    return bias * fit.viewProjection;
}

} // namespace desktop
