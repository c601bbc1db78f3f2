#include "app/desktop/EffectsRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "app/desktop/ColouredQuadShader.h"
#include "platform/engine/Engine.h"
#include "platform/object/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ImpactMark.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderAccent.h"

namespace desktop {
namespace {

using platform::Color;
using platform::MeshRenderer;

// The explosions' light, added over the lit surfaces near them: per pixel, since the ground is
// a few large faces, falling with the square of the distance left to each light's range.
constexpr const char* kLightVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec3 vAlbedo;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vAlbedo = aEmissive != 0.0 ? vec3(0.0) : aColor.rgb;
}
)";
constexpr const char* kLightFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAlbedo;
uniform int uLights;
uniform vec4 uLightPlace[4]; // position, range
uniform vec3 uLightColor[4]; // times its strength
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal), sum = vec3(0.0);
    for (int i = 0; i < uLights; ++i) {
        vec3 d = uLightPlace[i].xyz - vWorld;
        float distance = max(length(d), 1e-3);
        float fall = clamp(1.0 - distance / uLightPlace[i].w, 0.0, 1.0);
        sum += uLightColor[i] * fall * fall * (0.25 + 0.75 * max(dot(n, d / distance), 0.0));
    }
    fragColor = vec4(vAlbedo * sum, 0.0);
}
)";

// The soldiers' accent, laid over them: the instance colour carries the kind's rim colour (rgb)
// and the flash (alpha). With the distance things look to be at (their distance times the zoom)
// the figure darkens toward a silhouette and gains a thin rim of its kind's colour where its
// surface turns away from the eye, so that close by it looks as shaded and far off it stands
// out of bright ground by its darkness and of dark ground by its rim. The pixel's colour is
// added; its alpha scales what is there (blending ONE, SRC_ALPHA).
constexpr const char* kAccentVertex = R"(
uniform vec3 uEye;
uniform float uZoom;
uniform float uNear; // where the accent begins
out vec4 vColor;
const float kFar = 90.0, kDarken = 0.6, kRim = 0.9;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 toEye = uEye - world.xyz;
    float distance = max(length(toEye), 1e-3);
    float rim = 1.0 - abs(dot(n, toEye / distance));
    float far = smoothstep(uNear, kFar, distance * uZoom);
    vec3 glow = aColor.rgb * (far * kRim * rim * rim * rim) + aColor.a * vec3(1.0, 0.93, 0.86);
    vColor = vec4(glow, 1.0 - kDarken * far * (1.0 - aColor.a));
}
)";
constexpr const char* kAccentFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Marks, puffs, sparks and glows: camera-facing or surface-lying quads, round and soft-edged;
// a mark is darker at its centre.
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
uniform int uMark;
out vec4 fragColor;
void main() {
    float r = length(vCorner * 2.0 - 1.0);
    float a = vColor.a * (1.0 - smoothstep(uMark != 0 ? 0.6 : 0.3, 1.0, r));
    if (a <= 0.004) discard;
    vec3 c = uMark != 0 ? vColor.rgb * mix(0.45, 1.0, smoothstep(0.0, 0.45, r)) : vColor.rgb;
    fragColor = vec4(c, a);
}
)";

// The scene's instanced meshes (GpuMesh.h), read here for other ends.
std::string WithInputs(const char* body) {
    return std::string("#version 330 core\n") + kMeshAttributes + "uniform mat4 uViewProjection;\n" + body;
}

void Push(std::vector<EffectVertex>& out, Vector3 p, Color c, float u, float v) {
    out.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
}

// A quad about `centre` spanned by half-axes `a` and `b`.
void Quad(std::vector<EffectVertex>& out, Vector3 centre, Vector3 a, Vector3 b, Color c) {
    const Vector3 p0 = centre - a - b, p1 = centre + a - b, p2 = centre + a + b, p3 = centre - a + b;
    Push(out, p0, c, 0, 0);
    Push(out, p1, c, 1, 0);
    Push(out, p2, c, 1, 1);
    Push(out, p0, c, 0, 0);
    Push(out, p2, c, 1, 1);
    Push(out, p3, c, 0, 1);
}

MeshInstance Instance(const Mat4& model, const float color[4]) {
    MeshInstance instance{};
    std::copy(std::begin(model.m), std::end(model.m), instance.model);
    const Mat3 normal = Mat3::NormalMatrix(model);
    std::copy(std::begin(normal.m), std::end(normal.m), instance.normal);
    std::copy(color, color + 4, instance.color);
    return instance;
}

// Metres (times the zoom) from which the soldiers' accent fades in; nearer it changes nothing.
constexpr float kAccentNear = 24;
// Impact effects are on the default layer.
constexpr int kImpactLayer = 0;
// Marks lie this far off their surface, so that they win the depth test over it.
constexpr float kMarkLift = 0.012f;

} // namespace

EffectsRenderer::EffectsRenderer(const GlFunctions& gl, MeshSource meshes)
    : gl_(gl), meshes_(std::move(meshes)),
      lightShader_(gl, "explosion light", WithInputs(kLightVertex).c_str(), kLightFragment),
      accentShader_(gl, "accent", WithInputs(kAccentVertex).c_str(), kAccentFragment),
      spriteShader_(gl, "effect sprite", kColouredQuadVertex, kSpriteFragment), sprites_(gl) {}

void EffectsRenderer::Gather(platform::Engine& engine) {
    now_ = engine.time().time;
    // Marks belong to the scene they were made in: a scene loaded (a new one is made while the
    // last is still there, so it is never at the same address) starts with none.
    const platform::Scene* scene = &engine.scenes().activeScene();
    if (scene != scene_) {
        scene_ = scene;
        impacts_.Clear();
    }
    for (platform::ImpactMark* mark : engine.FindObjectsOfType<platform::ImpactMark>()) {
        if (!mark->isActiveAndEnabled() || !mark->TakeFresh()) continue;
        const platform::Transform& t = mark->transform();
        // The effect faces into the surface it struck.
        impacts_.Add(t.position(), -t.forward(), SurfaceLookFor(mark->surface), now_);
    }
    impacts_.Expire(now_);

    lightCount_ = 0;
    for (const platform::PointLight* p : engine.FindObjectsOfType<platform::PointLight>()) {
        if (!p->isActiveAndEnabled()) continue;
        const float strength = p->StrengthAt(now_);
        if (strength <= 0 || p->range <= 0) continue;
        Light l{p->transform().position(), p->range, Vector3{p->color.r, p->color.g, p->color.b} * strength, strength};
        if (lightCount_ < kMaxLights) {
            lights_[static_cast<std::size_t>(lightCount_++)] = l;
        } else {
            // Keep the strongest.
            auto weakest = std::min_element(lights_.begin(), lights_.end(),
                                            [](const Light& a, const Light& b) { return a.strength < b.strength; });
            if (weakest->strength < strength) *weakest = l;
        }
    }

    accented_.clear();
    for (const platform::RenderAccent* a : engine.FindObjectsOfType<platform::RenderAccent>()) {
        if (!a->isActiveAndEnabled()) continue;
        const float flash = a->FlashAmount(now_);
        a->gameObject().ForEachComponentInChildren<MeshRenderer>(false, [&](const MeshRenderer* m) {
            if (m->enabled() && !m->emissive)
                accented_.push_back({m, {a->rimColor.r, a->rimColor.g, a->rimColor.b}, flash});
        });
    }
}

void EffectsRenderer::DrawOnSurfaces(const Sight& sight, const std::vector<MeshRenderer*>& meshes) {
    // Light adds to what is drawn, where it is drawn, leaving its coverage as it is.
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    gl_.DepthMask(GL_FALSE);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Disable(GL_CULL_FACE);
    if (surfaceEffects_) DrawLights(sight, meshes);
    gl_.BlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
    DrawAccents(sight);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (surfaceEffects_) DrawMarks(sight);
    // Back to the solid meshes' state.
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_CULL_FACE);
}

void EffectsRenderer::DrawInstancesByShape() {
    std::stable_sort(instances_.begin(), instances_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t first = 0; first < instances_.size();) {
        const MeshRenderer::PrimitiveType type = instances_[first].first;
        run_.clear();
        std::size_t end = first;
        for (; end < instances_.size() && instances_[end].first == type; ++end) run_.push_back(instances_[end].second);
        meshes_(type).DrawInstances(run_.data(), run_.size());
        first = end;
    }
}

void EffectsRenderer::DrawLights(const Sight& sight, const std::vector<MeshRenderer*>& meshes) {
    if (lightCount_ == 0) return;
    const Frustum frustum(sight.viewProjection);
    instances_.clear();
    for (const MeshRenderer* m : meshes) {
        if (m->material().color.a < 0.999f || m->emissive || !sight.camera->Draws(m->gameObject())) continue;
        const Mat4 model = Mat4::LocalToWorld(m->transform());
        const Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        const float radius = meshes_(m->mesh).radius() * model.MaxScale();
        if (!frustum.MayShow(centre, radius)) continue;
        bool near = false;
        for (int i = 0; i < lightCount_ && !near; ++i) {
            const Light& l = lights_[static_cast<std::size_t>(i)];
            near = Vector3::Distance(centre, l.position) < l.range + radius;
        }
        if (!near) continue;
        const Color c = m->material().color;
        const float color[4] = {c.r, c.g, c.b, 1};
        instances_.push_back({m->mesh, Instance(model, color)});
    }
    if (instances_.empty()) return;
    // Only the pixels the lights can reach are shaded: the box on screen about their spheres.
    const PixelBox reach = LightsReach(sight);
    if (reach.empty()) return;
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(reach.x0, reach.y0, reach.width(), reach.height());
    lightShader_.Use();
    gl_.UniformMatrix4fv(lightShader_.Uniform("uViewProjection"), 1, GL_FALSE, sight.viewProjection.m);
    gl_.Uniform1i(lightShader_.Uniform("uLights"), lightCount_);
    for (int i = 0; i < lightCount_; ++i) {
        const Light& l = lights_[static_cast<std::size_t>(i)];
        const std::string index = "[" + std::to_string(i) + "]";
        gl_.Uniform4f(lightShader_.Uniform(("uLightPlace" + index).c_str()), l.position.x, l.position.y, l.position.z,
                      l.range);
        gl_.Uniform3f(lightShader_.Uniform(("uLightColor" + index).c_str()), l.color.x, l.color.y, l.color.z);
    }
    DrawInstancesByShape();
    // Back to the scene's own clipping.
    if (sight.drawn == sight.viewport) {
        gl_.Disable(GL_SCISSOR_TEST);
    } else {
        gl_.Scissor(sight.drawn.x0, sight.drawn.y0, sight.drawn.width(), sight.drawn.height());
    }
}

PixelBox EffectsRenderer::LightsReach(const Sight& sight) const {
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1; // in normalised device coordinates
    for (int i = 0; i < lightCount_; ++i) {
        const Light& l = lights_[static_cast<std::size_t>(i)];
        // The corners of the cube about the light's sphere; one behind the eye: all of the view.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p = l.position + Vector3{corner & 1 ? l.range : -l.range, corner & 2 ? l.range : -l.range,
                                                   corner & 4 ? l.range : -l.range};
            const float* m = sight.viewProjection.m;
            const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
            if (w <= 1e-3f) return sight.drawn;
            const float x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
            const float y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    const PixelBox& v = sight.viewport;
    auto column = [&](float x) {
        return v.x0 + static_cast<int>(std::floor((x * 0.5f + 0.5f) * static_cast<float>(v.width())));
    };
    auto row = [&](float y) {
        return v.y0 + static_cast<int>(std::floor((y * 0.5f + 0.5f) * static_cast<float>(v.height())));
    };
    const PixelBox& d = sight.drawn;
    const PixelBox reach{std::max(d.x0, column(x0)), std::max(d.y0, row(y0)), std::min(d.x1, column(x1) + 1),
                         std::min(d.y1, row(y1) + 1)};
    return reach.empty() ? PixelBox{} : reach;
}

void EffectsRenderer::DrawAccents(const Sight& sight) {
    if (accented_.empty() || sight.camera->orthographic) return;
    const Frustum frustum(sight.viewProjection);
    instances_.clear();
    for (const Accented& a : accented_) {
        if (!sight.camera->Draws(a.renderer->gameObject())) continue;
        const Mat4 model = Mat4::LocalToWorld(a.renderer->transform());
        if (std::fabs(model.Determinant3()) < 1e-12f) continue;
        const Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        // Close by and not flashing, the accent changes nothing: leave it out.
        if (a.flash <= 0 && Vector3::Distance(centre, sight.position) * sight.zoom < kAccentNear) continue;
        if (!frustum.MayShow(centre, meshes_(a.renderer->mesh).radius() * model.MaxScale())) continue;
        const float color[4] = {a.rim[0], a.rim[1], a.rim[2], a.flash};
        instances_.push_back({a.renderer->mesh, Instance(model, color)});
    }
    if (instances_.empty()) return;
    accentShader_.Use();
    gl_.UniformMatrix4fv(accentShader_.Uniform("uViewProjection"), 1, GL_FALSE, sight.viewProjection.m);
    gl_.Uniform3f(accentShader_.Uniform("uEye"), sight.position.x, sight.position.y, sight.position.z);
    gl_.Uniform1f(accentShader_.Uniform("uZoom"), sight.zoom);
    gl_.Uniform1f(accentShader_.Uniform("uNear"), kAccentNear);
    DrawInstancesByShape();
}

void EffectsRenderer::DrawMarks(const Sight& sight) {
    if (impacts_.size() == 0 || !sight.camera->DrawsLayer(kImpactLayer)) return;
    const Frustum frustum(sight.viewProjection);
    scratch_.clear();
    for (std::size_t i = 0; i < impacts_.size(); ++i) {
        const Impact& impact = impacts_[i];
        const float alpha = ImpactPool::MarkAlpha(static_cast<float>(now_ - impact.bornAt));
        const float half = impact.look->markSize * 0.5f;
        if (alpha <= 0 || !frustum.MayShow(impact.position, half)) continue;
        // Turned about the normal by the impact's seed, so marks side by side differ.
        const Vector3 n = impact.normal;
        const Vector3 helper = std::fabs(n.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        const Vector3 a0 = Vector3::Cross(helper, n).normalized(), b0 = Vector3::Cross(n, a0);
        const float turn = static_cast<float>(impact.seed % 360u) * platform::Mathf::Deg2Rad;
        const Vector3 a = (a0 * std::cos(turn) + b0 * std::sin(turn)) * half;
        const Vector3 b = (b0 * std::cos(turn) - a0 * std::sin(turn)) * half;
        Color c = impact.look->mark;
        c.a *= alpha;
        Quad(scratch_, impact.position + n * kMarkLift, a, b, c);
    }
    if (scratch_.empty()) return;
    spriteShader_.Use();
    gl_.UniformMatrix4fv(spriteShader_.Uniform("uViewProjection"), 1, GL_FALSE, sight.viewProjection.m);
    gl_.Uniform1i(spriteShader_.Uniform("uMark"), 1);
    sprites_.Draw(scratch_.data(), scratch_.size());
}

void EffectsRenderer::DrawInAir(const Sight& sight) {
    if (!surfaceEffects_ || sight.camera->orthographic) return;
    const bool impactsShow = sight.camera->DrawsLayer(kImpactLayer);
    if ((impacts_.size() == 0 || !impactsShow) && lightCount_ == 0) return;
    gl_.Enable(GL_BLEND);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    spriteShader_.Use();
    gl_.UniformMatrix4fv(spriteShader_.Uniform("uViewProjection"), 1, GL_FALSE, sight.viewProjection.m);
    gl_.Uniform1i(spriteShader_.Uniform("uMark"), 0);

    // Puffs and chips blend over what is behind them; sparks are streaks along their flight.
    scratch_.clear();
    for (std::size_t i = 0; impactsShow && i < impacts_.size(); ++i) {
        const Impact& impact = impacts_[i];
        const float age = static_cast<float>(now_ - impact.bornAt);
        if (age >= BurstLifetime(impact.look->burst)) continue;
        for (int k = 0; k < kBurstPieces; ++k) {
            BurstPiece piece;
            if (!BurstPieceAt(impact, k, age, piece)) continue;
            if (impact.look->burst == ImpactBurst::Sparks) {
                const Vector3 along = piece.velocity * 0.02f;
                Vector3 side = Vector3::Cross(along, sight.position - piece.position).normalized() * piece.size;
                if (side.sqrMagnitude() < 1e-12f) side = sight.right * piece.size;
                Quad(scratch_, piece.position - along * 0.5f, along * 0.5f, side, piece.color);
            } else {
                Quad(scratch_, piece.position, sight.right * (piece.size * 0.5f), sight.up * (piece.size * 0.5f),
                     piece.color);
            }
        }
    }
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!scratch_.empty()) sprites_.Draw(scratch_.data(), scratch_.size());

    // An explosion's flash: a glow over where it burst, added to the picture, shrinking as it fades.
    scratch_.clear();
    for (int i = 0; i < lightCount_; ++i) {
        const Light& l = lights_[static_cast<std::size_t>(i)];
        const float size = l.range * (0.06f + 0.1f * std::min(l.strength, 1.0f));
        const Color c{std::min(l.color.x, 1.0f), std::min(l.color.y, 1.0f), std::min(l.color.z, 1.0f),
                      std::min(l.strength, 1.0f) * 0.8f};
        Quad(scratch_, l.position + Vector3{0, 0.6f, 0}, sight.right * size, sight.up * size, c);
    }
    if (!scratch_.empty()) {
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        sprites_.Draw(scratch_.data(), scratch_.size());
    }
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace desktop
