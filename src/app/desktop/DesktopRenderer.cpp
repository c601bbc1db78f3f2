#include "app/desktop/DesktopRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "app/desktop/ColouredQuadShader.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

namespace desktop {
namespace {

using platform::Camera;
using platform::Color;
using platform::LineRenderer;
using platform::MeshRenderer;
using platform::ParticleEmitter;
using platform::TrailRenderer;

// Meshes lit by one directional light in engine world space, with an ambient that blends from
// the ground's colour on faces that look down to the sky's on faces that look up. All but the
// texture is worked out at the vertices, so that a pixel costs at most one texture read: the
// light (the shapes are fine enough for it to look the same), the tone curve that rolls off
// highlights above kKnee rather than clipping them, the fog (by depth along the view, which is
// exact when interpolated over a face) and where the surface texture lies: in metres (one tile
// over 2 m) on the plane of the shape's own axis its face looks along most, so a turned crate's
// planks turn with it. The body is built twice: plain, with the fog blended into the colour and
// the pixels passing it on, and with TEXTURED defined, the fog added after the texture.
constexpr const char* kLitVertexBody = R"(
layout(location = 13) in float aSurface;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
uniform float uExposure;
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec3 uFogColor;
uniform vec2 uFog; // start, 1 / (end − start); 0 for no fog
out vec4 vColor;
#ifdef TEXTURED
out vec3 vFogged;
out vec2 vUv;
flat out float vLayer;
#endif
#ifdef SHADOWED
out vec3 vShade; // the colour out of the sun
#endif
const float kKnee = 0.7;
vec3 Tone(vec3 c) {
    vec3 over = max(c - kKnee, 0.0);
    return min(c, kKnee) + (1.0 - kKnee) * (1.0 - exp(-over / (1.0 - kKnee)));
}
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
#ifdef TEXTURED
    vec3 metres = aPosition * vec3(length(aModel[0].xyz), length(aModel[1].xyz), length(aModel[2].xyz))
                + aModel[3].xyz;
    vec3 facing = abs(aNormal);
    vUv = 0.5 * (facing.x > facing.y && facing.x > facing.z ? metres.zy
               : (facing.y > facing.z ? metres.xz : metres.xy));
    vLayer = aSurface;
    vFogged = vec3(0.0);
#endif
    if (aEmissive != 0.0) {
        vColor = aColor;
#ifdef TEXTURED
        vLayer = 0.0;
#endif
#ifdef SHADOWED
        vShade = aColor.rgb;
        vShadow = vec3(2.0);
#endif
        return;
    }
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uGround, uAmbient, 0.5 + 0.5 * n.y);
    vec3 c = Tone(aColor.rgb * (ambient + uLightColor * diffuse) * uExposure);
    float fog = clamp((dot(world.xyz - uEye, uForward) - uFog.x) * uFog.y, 0.0, 1.0);
#ifdef SHADOWED
    ShadowPlace(world.xyz, n);
    vShade = Tone(aColor.rgb * ambient * uExposure);
#endif
#ifdef TEXTURED
    vColor = vec4(c * (1.0 - fog), aColor.a);
    vFogged = uFogColor * fog;
#ifdef SHADOWED
    vShade *= 1.0 - fog;
#endif
#else
    vColor = vec4(mix(c, uFogColor, fog), aColor.a);
#ifdef SHADOWED
    vShade = mix(vShade, uFogColor, fog);
#endif
#endif
}
)";
// In the sun's shadow (SHADOWED) a pixel blends from its colour in the sun to its colour out of it
// by its share of sunlight (ShadowMap).
constexpr const char* kLitFragment = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef SHADOWED
in vec3 vShade;
void main() { fragColor = vec4(InSun(vShade, vColor.rgb), vColor.a); }
#else
void main() { fragColor = vColor; }
#endif
)";
constexpr const char* kTexturedFragment = R"(
in vec4 vColor;
in vec3 vFogged;
in vec2 vUv;
flat in float vLayer;
uniform sampler2DArray uSurfaces;
out vec4 fragColor;
#ifdef SHADOWED
in vec3 vShade;
#endif
void main() {
#ifdef SHADOWED
    vec3 c = InSun(vShade, vColor.rgb);
#else
    vec3 c = vColor.rgb;
#endif
    if (vLayer > 0.0) c *= 2.0 * texture(uSurfaces, vec3(vUv, vLayer)).rgb;
    fragColor = vec4(c + vFogged, vColor.a);
}
)";
// The lit shaders' sources: textured or not, in the sun's shadow or not.
std::string LitVertex(bool textured, bool shadowed = false) {
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") +
           (shadowed ? std::string("#define SHADOWED\n") + ShadowMap::VertexPart() : "") + kMeshAttributes +
           kLitVertexBody;
}
std::string LitFragment(bool textured, bool shadowed = false) {
    return std::string("#version 330 core\n") +
           (shadowed ? std::string("#define SHADOWED\n") + ShadowMap::FragmentPart() : "") +
           (textured ? kTexturedFragment : kLitFragment);
}

// A sky over the whole target: a grid of kSkyRows × kSkyColumns quads covering the screen (made
// in the shader), coloured at its corners by the height of the view direction through them; the
// pixels only pass the colour on, as cheap as a clear.
constexpr int kSkyRows = 24, kSkyColumns = 4;
constexpr const char* kSkyVertex = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec3 vColor;
const int kRows = 24, kColumns = 4;
void main() {
    int quad = gl_VertexID / 6, corner = gl_VertexID % 6;
    vec2 k = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : 0.0, corner == 2 || corner >= 4 ? 1.0 : 0.0);
    vec2 p = (vec2(quad % kColumns, quad / kColumns) + k) / vec2(kColumns, kRows) * 2.0 - 1.0;
    float h = normalize(uForward + p.x * uRight + p.y * uUp).y;
    vColor = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.6)) : mix(uHorizon, uBelow, min(1.0, -h * 6.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The scene drawn below the window's resolution, stretched over the window: a triangle covering
// it, reading the picture with its bottom row first, as GL keeps it.
constexpr const char* kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
constexpr const char* kStretchFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// Particles, trails and lines: coloured vertices, unlit. Particles are round and soft-edged.
constexpr const char* kEffectFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
uniform int uRound;
out vec4 fragColor;
void main() {
    float a = vColor.a;
    if (uRound != 0) a *= 1.0 - smoothstep(0.55, 1.0, length(vCorner * 2.0 - 1.0));
    if (a <= 0.004) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

void Push(std::vector<EffectVertex>& out, Vector3 p, Color c, float u, float v) {
    out.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
}

bool IsTransparent(const MeshRenderer& m) { return m.material().color.a < 0.999f; }

// Whether a camera paints every pixel it covers before drawing (else it draws over what is there).
bool PaintsBackground(const Camera& camera) {
    return camera.clearFlags == Camera::ClearFlags::Skybox || camera.clearFlags == Camera::ClearFlags::SolidColor;
}

} // namespace

DesktopRenderer::DesktopRenderer(const GlFunctions& gl, platform::Engine& engine)
    : gl_(gl), engine_(engine), targets_(gl),
      litShader_(gl, "lit", LitVertex(false).c_str(), LitFragment(false).c_str()),
      texturedShader_(gl, "textured", LitVertex(true).c_str(), LitFragment(true).c_str()),
      shadowedShader_(gl, "lit in shadow", LitVertex(false, true).c_str(), LitFragment(false, true).c_str()),
      shadowedTexturedShader_(gl, "textured in shadow", LitVertex(true, true).c_str(), LitFragment(true, true).c_str()),
      skyShader_(gl, "sky", kSkyVertex, kSkyFragment),
      effectShader_(gl, "effect", kColouredQuadVertex, kEffectFragment),
      stretchShader_(gl, "stretch", kStretchVertex, kStretchFragment), surfaces_(gl, engine.resources()), effects_(gl),
      fx_(gl, [this](MeshRenderer::PrimitiveType type) -> const GpuMesh& { return MeshFor(type); }), emptyArray_(gl),
      shadows_(gl) {}

void DesktopRenderer::RemoveLayer(RenderLayer& layer) { std::erase(layers_, &layer); }

const GpuMesh& DesktopRenderer::MeshFor(MeshRenderer::PrimitiveType type) {
    auto& slot = meshes_[type];
    if (!slot) slot = std::make_unique<GpuMesh>(gl_, PrimitiveMesh::Build(type));
    return *slot;
}

DesktopRenderer::Drawables DesktopRenderer::Gather() const {
    Drawables s;
    auto off = [](auto* c) { return !c->isActiveAndEnabled(); };
    s.meshes = engine_.FindObjectsOfType<MeshRenderer>();
    std::erase_if(s.meshes, off);
    s.emitters = engine_.FindObjectsOfType<ParticleEmitter>();
    std::erase_if(s.emitters, off);
    s.trails = engine_.FindObjectsOfType<TrailRenderer>();
    std::erase_if(s.trails, off);
    s.lines = engine_.FindObjectsOfType<LineRenderer>();
    std::erase_if(s.lines, off);
    if (const platform::Light* light = platform::Light::main()) {
        s.lighting.direction = light->direction().normalized();
        s.lighting.color = Rgb(light->color) * light->intensity;
        s.lighting.ambient = Rgb(light->ambientColor);
        // Without a ground colour the underside gets 0.6 of the ambient, as it always has.
        const platform::Light::Atmosphere& a = light->atmosphere;
        s.lighting.ground = a.groundColor.a > 0 ? Rgb(a.groundColor) : s.lighting.ambient * 0.6f;
        if (a.skyColor.a > 0) s.lighting.zenith = Rgb(a.skyColor);
        if (a.horizonColor.a > 0) {
            s.lighting.horizon = Rgb(a.horizonColor);
            s.lighting.belowHorizon = s.lighting.horizon * 0.8f;
        }
        s.lighting.fogStart = a.fogStart;
        s.lighting.fogEnd = a.fogEnd;
        s.lighting.exposure = a.exposure;
    }
    return s;
}

void DesktopRenderer::Render(int width, int height) {
    targets_.Collect();
    // Whatever no camera covers stays black.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.ClearDepth(1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ScreenView screen{width, height};
    for (RenderLayer* layer : layers_) layer->BeginFrame(screen);
    // What the overlays will hide need not be drawn.
    sceneBox_ = {0, 0, width, height};
    for (RenderLayer* layer : layers_) sceneBox_ = layer->SceneShowsIn(screen, sceneBox_);

    PrepareScaled(width, height);
    const Drawables scene = Gather();
    fx_.Gather(engine_);
    for (Camera* camera : Camera::allCameras()) DrawCamera(*camera, scene, width, height);
    if (scaled_.pending) Stretch(width, height);

    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    for (RenderLayer* layer : layers_) layer->Overlay(screen);
    for (RenderLayer* layer : layers_) layer->EndFrame();

    // A GL error is a fault of this renderer: say so once rather than every frame.
    if (const GLenum error = gl_.GetError(); error != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        platform::Log::Error("OpenGL error " + std::to_string(error) + " while drawing a frame");
    }
}

void DesktopRenderer::PrepareScaled(int width, int height) {
    scaled_.pending = scaled_.solid = false;
    if (renderScale_ >= 1) {
        scaled_.target.reset();
        return;
    }
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScale_)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale_)));
    if (!scaled_.target || scaled_.target->width() != w || scaled_.target->height() != h) {
        scaled_.target = std::make_shared<platform::RenderTexture>(w, h, 24, "scaled scene");
    }
    // Nothing drawn yet: clear, so that a first camera that clears nothing draws over black.
    if (!targets_.Bind(scaled_.target)) {
        scaled_.target.reset(); // the driver cannot: draw at the window's resolution
        return;
    }
    gl_.Viewport(0, 0, w, h);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(0, 0, 0, 0);
    gl_.ClearDepth(1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DesktopRenderer::DrawCamera(const Camera& camera, const Drawables& scene, int screenWidth, int screenHeight) {
    int width = screenWidth, height = screenHeight;
    const bool toScreen = !camera.targetTexture;
    const bool scaled = toScreen && scaled_.target;
    DrawShadows(camera, scene, toScreen ? static_cast<float>(width) / static_cast<float>(std::max(1, height)) : 0);
    if (!toScreen) {
        if (!targets_.Bind(camera.targetTexture)) return;
        width = camera.targetTexture->width();
        height = camera.targetTexture->height();
    } else if (scaled) {
        targets_.Bind(scaled_.target);
    } else {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (width <= 0 || height <= 0) return;

    View v;
    v.camera = &camera;
    v.aspect = static_cast<float>(width) / static_cast<float>(height);
    const platform::Transform& t = camera.transform();
    v.position = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    v.view = Mat4::View(v.position, t.rotation());
    v.projection =
        camera.orthographic
            ? Mat4::Orthographic(camera.orthographicSize, v.aspect, camera.nearClipPlane, camera.farClipPlane)
            : Mat4::Perspective(camera.fieldOfView, v.aspect, camera.nearClipPlane, camera.farClipPlane);
    v.viewProjection = v.projection * v.view;

    // The pixels drawn into; on the window, only the part the overlays leave showing.
    const PixelBox whole =
        scaled ? PixelBox{0, 0, scaled_.target->width(), scaled_.target->height()} : PixelBox{0, 0, width, height};
    PixelBox box = toScreen ? sceneBox_ : whole;
    if (scaled) {
        const float kx = static_cast<float>(whole.x1) / static_cast<float>(width),
                    ky = static_cast<float>(whole.y1) / static_cast<float>(height);
        box = {static_cast<int>(std::floor(static_cast<float>(box.x0) * kx)),
               static_cast<int>(std::floor(static_cast<float>(box.y0) * ky)),
               static_cast<int>(std::ceil(static_cast<float>(box.x1) * kx)),
               static_cast<int>(std::ceil(static_cast<float>(box.y1) * ky))};
    }
    gl_.Viewport(0, 0, whole.x1, whole.y1);
    if (!box.empty()) {
        if (scaled) {
            // A camera that draws over what is there, with nothing of earlier cameras left to
            // stretch over the window, starts from clear pixels: only what it draws is laid over.
            if (!PaintsBackground(camera) && !scaled_.pending) {
                gl_.ClearColor(0, 0, 0, 0);
                gl_.Clear(GL_COLOR_BUFFER_BIT);
            }
            scaled_.solid = PaintsBackground(camera) || scaled_.solid;
        }
        const bool scissored = !(box == whole);
        if (scissored) {
            gl_.Enable(GL_SCISSOR_TEST);
            gl_.Scissor(box.x0, box.y0, box.width(), box.height());
        }
        v.viewport = whole;
        v.drawn = box;
        // A camera that drew nothing leaves nothing to stretch (the menus' front camera, mostly).
        const bool drew = DrawScene(v, scene);
        if (scaled) scaled_.pending = drew || scaled_.pending;
        if (scissored) gl_.Disable(GL_SCISSOR_TEST);
    }

    // What draws through this camera (its UI) draws at the window's resolution, over the
    // scene stretched up to it; on the window even when this camera drew nothing to stretch
    // (the menus' front camera), not into the scaled picture, which nothing would show.
    if (scaled && std::any_of(layers_.begin(), layers_.end(), [&](RenderLayer* l) { return l->DrawsAfter(camera); })) {
        if (scaled_.pending) {
            Stretch(width, height);
        } else {
            gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl_.Viewport(0, 0, width, height);
        }
    }
    const CameraView cameraView{camera, v.view, v.projection, width, height, !toScreen};
    for (RenderLayer* layer : layers_) layer->AfterCamera(cameraView);
}

void DesktopRenderer::Stretch(int width, int height) {
    scaled_.pending = false;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    if (!(sceneBox_ == PixelBox{0, 0, width, height})) {
        gl_.Enable(GL_SCISSOR_TEST);
        gl_.Scissor(sceneBox_.x0, sceneBox_.y0, sceneBox_.width(), sceneBox_.height());
    }
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.DepthMask(GL_FALSE);
    // Painted pixels replace the window's; otherwise the picture (its colours already weighed
    // by their alpha) is laid over it.
    if (scaled_.solid) {
        gl_.Disable(GL_BLEND);
    } else {
        gl_.Enable(GL_BLEND);
        gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    scaled_.solid = false;
    stretchShader_.Use();
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, targets_.TextureOf(*scaled_.target));
    gl_.Uniform1i(stretchShader_.Uniform("uScene"), 0);
    emptyArray_.Bind();
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
}

bool DesktopRenderer::DrawScene(const View& v, const Drawables& scene) {
    Clear(*v.camera, v, scene.lighting);
    bool drew = PaintsBackground(*v.camera);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
    drew = DrawMeshes(v, scene, false) || drew;
    fx_.DrawOnSurfaces(SightOf(v), scene.meshes);

    // See-through things: blended over what is there, testing depth but not writing it.
    // Alpha adds up as coverage, so that a scene drawn over clear pixels can be laid over others.
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
    drew = DrawMeshes(v, scene, true) || drew;
    gl_.Disable(GL_CULL_FACE);
    drew = DrawParticles(v, scene) || drew;
    drew = DrawRibbons(v, scene) || drew;
    fx_.DrawInAir(SightOf(v));
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    return drew;
}

EffectsRenderer::Sight DesktopRenderer::SightOf(const View& v) const {
    EffectsRenderer::Sight s{v.camera, v.viewProjection, v.position, v.forward, v.right, v.up, 1, v.viewport, v.drawn};
    if (!v.camera->orthographic) {
        s.zoom =
            std::tan(v.camera->fieldOfView * platform::Mathf::Deg2Rad * 0.5f) / std::tan(30 * platform::Mathf::Deg2Rad);
    }
    return s;
}

void DesktopRenderer::Clear(const Camera& camera, const View& v, const Lighting& lighting) {
    gl_.DepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        DrawSky(v, lighting);
        break;
    case Camera::ClearFlags::SolidColor: {
        const Color c = camera.backgroundColor;
        gl_.ClearColor(c.r, c.g, c.b, c.a);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case Camera::ClearFlags::Depth:
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Nothing:
        break;
    }
}

void DesktopRenderer::DrawSky(const View& v, const Lighting& l) {
    // The view direction through the corners of the screen, in engine world space.
    Vector3 right = v.right, up = v.up;
    if (v.camera->orthographic) {
        right = {0, 0, 0};
        up = {0, 0, 0};
    } else {
        const float tanHalf = std::tan(v.camera->fieldOfView * platform::Mathf::Deg2Rad * 0.5f);
        right = right * (tanHalf * v.aspect);
        up = up * tanHalf;
    }
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_BLEND);
    skyShader_.Use();
    gl_.Uniform3f(skyShader_.Uniform("uForward"), v.forward.x, v.forward.y, v.forward.z);
    gl_.Uniform3f(skyShader_.Uniform("uRight"), right.x, right.y, right.z);
    gl_.Uniform3f(skyShader_.Uniform("uUp"), up.x, up.y, up.z);
    gl_.Uniform3f(skyShader_.Uniform("uZenith"), l.zenith.x, l.zenith.y, l.zenith.z);
    gl_.Uniform3f(skyShader_.Uniform("uHorizon"), l.horizon.x, l.horizon.y, l.horizon.z);
    gl_.Uniform3f(skyShader_.Uniform("uBelow"), l.belowHorizon.x, l.belowHorizon.y, l.belowHorizon.z);
    emptyArray_.Bind();
    gl_.DrawArrays(GL_TRIANGLES, 0, kSkyRows * kSkyColumns * 6);
}

bool DesktopRenderer::DrawMeshes(const View& v, const Drawables& scene, bool transparent) {
    // Only what may show: on a layer the camera draws and at least partly inside its view.
    const Frustum frustum(v.viewProjection);
    visible_.clear();
    for (const MeshRenderer* m : scene.meshes) {
        if (IsTransparent(*m) != transparent || !v.camera->Draws(m->gameObject())) continue;
        const Mat4 model = Mat4::LocalToWorld(m->transform());
        const float det = model.Determinant3();
        if (std::fabs(det) < 1e-12f) continue; // squashed flat in some direction: nothing to see
        const Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        if (!frustum.MayShow(centre, MeshFor(m->mesh).radius() * model.MaxScale())) continue;
        visible_.push_back({m, model, Vector3::Dot(centre - v.position, v.forward), det < 0});
    }
    if (visible_.empty()) return false;
    // See-through meshes farthest first, so each blends over what is behind it; solid ones by
    // shape, each shape's nearest first, so that what they hide fails the depth test before it
    // is shaded. Runs of one shape facing one way draw in one call.
    std::stable_sort(visible_.begin(), visible_.end(), [transparent](const MeshDraw& a, const MeshDraw& b) {
        if (transparent) return a.depth > b.depth;
        if (a.renderer->mesh != b.renderer->mesh) return a.renderer->mesh < b.renderer->mesh;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        return a.depth < b.depth;
    });
    ShaderProgram& shader =
        sun_.on ? (textured_ ? shadowedTexturedShader_ : shadowedShader_) : (textured_ ? texturedShader_ : litShader_);
    shader.Use();
    if (sun_.on) UseShadows(shader);
    gl_.UniformMatrix4fv(shader.Uniform("uViewProjection"), 1, GL_FALSE, v.viewProjection.m);
    const Lighting& l = scene.lighting;
    gl_.Uniform3f(shader.Uniform("uLightDirection"), l.direction.x, l.direction.y, l.direction.z);
    gl_.Uniform3f(shader.Uniform("uLightColor"), l.color.x, l.color.y, l.color.z);
    gl_.Uniform3f(shader.Uniform("uAmbient"), l.ambient.x, l.ambient.y, l.ambient.z);
    gl_.Uniform3f(shader.Uniform("uGround"), l.ground.x, l.ground.y, l.ground.z);
    gl_.Uniform1f(shader.Uniform("uExposure"), l.exposure);
    gl_.Uniform3f(shader.Uniform("uEye"), v.position.x, v.position.y, v.position.z);
    gl_.Uniform3f(shader.Uniform("uForward"), v.forward.x, v.forward.y, v.forward.z);
    gl_.Uniform3f(shader.Uniform("uFogColor"), l.horizon.x, l.horizon.y, l.horizon.z);
    const bool fogged = l.fogEnd > l.fogStart;
    gl_.Uniform2f(shader.Uniform("uFog"), l.fogStart, fogged ? 1.0f / (l.fogEnd - l.fogStart) : 0.0f);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.texture());
    gl_.Uniform1i(shader.Uniform("uSurfaces"), 0);
    for (std::size_t first = 0; first < visible_.size();) {
        const MeshRenderer::PrimitiveType type = visible_[first].renderer->mesh;
        const bool mirrored = visible_[first].mirrored;
        instances_.clear();
        std::size_t end = first;
        for (; end < visible_.size() && visible_[end].renderer->mesh == type && visible_[end].mirrored == mirrored;
             ++end) {
            instances_.push_back(InstanceOf(visible_[end]));
        }
        // Outward faces are clockwise on screen (see GlMath.h); a mirroring transform turns them.
        gl_.FrontFace(mirrored ? GL_CCW : GL_CW);
        MeshFor(type).DrawInstances(instances_.data(), instances_.size());
        first = end;
    }
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return true;
}

MeshInstance DesktopRenderer::InstanceOf(const MeshDraw& d) {
    MeshInstance instance{};
    std::copy(std::begin(d.model.m), std::end(d.model.m), instance.model);
    const Mat3 normal = Mat3::NormalMatrix(d.model);
    std::copy(std::begin(normal.m), std::end(normal.m), instance.normal);
    const Color c = d.renderer->material().color;
    instance.color[0] = c.r, instance.color[1] = c.g, instance.color[2] = c.b, instance.color[3] = c.a;
    instance.emissive = d.renderer->emissive ? 1.0f : 0.0f;
    instance.surface = textured_ ? static_cast<float>(surfaces_.LayerOf(d.renderer->material().texture)) : 0.0f;
    return instance;
}

bool DesktopRenderer::DrawParticles(const View& v, const Drawables& scene) {
    struct Item {
        const ParticleEmitter* emitter;
        const platform::Particle* particle;
        float depth;
    };
    std::vector<Item> items;
    for (const ParticleEmitter* e : scene.emitters) {
        if (!v.camera->Draws(e->gameObject())) continue;
        for (const platform::Particle& p : e->particles()) {
            items.push_back({e, &p, Vector3::Dot(p.position - v.position, v.forward)});
        }
    }
    if (items.empty()) return false;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    scratch_.clear();
    for (const Item& it : items) {
        const float half = it.particle->size * 0.5f;
        const Vector3 r = v.right * half, u = v.up * half, p = it.particle->position;
        const Color c = it.emitter->ColorAt(*it.particle);
        const Vector3 a = p - r - u, b = p + r - u, cc = p + r + u, d = p - r + u;
        Push(scratch_, a, c, 0, 0);
        Push(scratch_, b, c, 1, 0);
        Push(scratch_, cc, c, 1, 1);
        Push(scratch_, a, c, 0, 0);
        Push(scratch_, cc, c, 1, 1);
        Push(scratch_, d, c, 0, 1);
    }
    effectShader_.Use();
    gl_.UniformMatrix4fv(effectShader_.Uniform("uViewProjection"), 1, GL_FALSE, v.viewProjection.m);
    gl_.Uniform1i(effectShader_.Uniform("uRound"), 1);
    effects_.Draw(scratch_.data(), scratch_.size());
    return true;
}

bool DesktopRenderer::DrawRibbons(const View& v, const Drawables& scene) {
    scratch_.clear();
    // A strip of `width` through the points, turned to face the camera.
    auto ribbon = [&](const std::vector<Vector3>& points, float width, auto colorAt) {
        if (points.size() < 2 || width <= 0) return;
        std::vector<Vector3> left, right;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
            const Vector3 toCamera = v.camera->orthographic ? -v.forward : v.position - points[i];
            Vector3 side = Vector3::Cross(along, toCamera).normalized();
            if (side.sqrMagnitude() < 0.5f) side = v.right; // seen end on
            left.push_back(points[i] - side * (width * 0.5f));
            right.push_back(points[i] + side * (width * 0.5f));
        }
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Color c0 = colorAt(i), c1 = colorAt(i + 1);
            Push(scratch_, left[i], c0, 0, 0);
            Push(scratch_, right[i], c0, 1, 0);
            Push(scratch_, right[i + 1], c1, 1, 1);
            Push(scratch_, left[i], c0, 0, 0);
            Push(scratch_, right[i + 1], c1, 1, 1);
            Push(scratch_, left[i + 1], c1, 0, 1);
        }
    };
    for (const TrailRenderer* t : scene.trails) {
        if (!v.camera->Draws(t->gameObject())) continue;
        const auto path = t->path();
        std::vector<Vector3> points;
        for (const auto& p : path) points.push_back(p.position);
        ribbon(points, t->width, [&](size_t i) { return t->ColorAt(path[i].time); });
    }
    for (const LineRenderer* l : scene.lines) {
        if (!v.camera->Draws(l->gameObject())) continue;
        ribbon(l->WorldPoints(), l->width, [&](size_t) { return l->color; });
    }
    if (scratch_.empty()) return false;
    effectShader_.Use();
    gl_.UniformMatrix4fv(effectShader_.Uniform("uViewProjection"), 1, GL_FALSE, v.viewProjection.m);
    gl_.Uniform1i(effectShader_.Uniform("uRound"), 0);
    effects_.Draw(scratch_.data(), scratch_.size());
    return true;
}

} // namespace desktop
