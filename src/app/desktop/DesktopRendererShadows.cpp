// The desktop renderer's sun shadows: the graphics quality, and the shadow map drawn before a
// camera draws.
#include <algorithm>
#include <cmath>

#include "app/desktop/DesktopRenderer.h"
#include "platform/render/Camera.h"

namespace desktop {

void DesktopRenderer::SetQuality(const GraphicsProfile& profile) {
    quality_ = profile;
    SetRenderScale(profile.renderScale);
    SetSurfaceTextures(profile.textures);
    fx_.SetSurfaceEffects(profile.effects >= 1);
}

void DesktopRenderer::DrawShadows(const platform::Camera& camera, const Drawables& scene, float aspect) {
    sun_.on = false;
    const Vector3 sun = scene.lighting.color;
    if (!quality_.shadows() || sun_.refused || aspect <= 0 || camera.orthographic || camera.cullingMask == 0 ||
        sun.x + sun.y + sun.z <= 0) {
        return;
    }
    if (!shadows_.SetSize(quality_.shadowSize)) {
        sun_.refused = true;
        return;
    }
    const platform::Transform& t = camera.transform();
    sun_.fit = FitShadow(scene.lighting.direction, t.position(), t.forward(), camera.fieldOfView, aspect,
                         camera.nearClipPlane, camera.farClipPlane, shadows_.size(), quality_.shadowRadius);

    // What casts: the solid, lit meshes the camera draws, inside the map's box.
    const Frustum box(sun_.fit.viewProjection);
    casters_.clear();
    for (const platform::MeshRenderer* m : scene.meshes) {
        if (!m->castShadows || m->emissive || m->material().color.a < 0.999f || !camera.Draws(m->gameObject()))
            continue;
        const Mat4 model = Mat4::LocalToWorld(m->transform());
        const float det = model.Determinant3();
        if (std::fabs(det) < 1e-12f) continue;
        const Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        if (!box.MayShow(centre, MeshFor(m->mesh).radius() * model.MaxScale())) continue;
        casters_.push_back({m, model, 0, det < 0});
    }
    std::stable_sort(casters_.begin(), casters_.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.renderer->mesh != b.renderer->mesh) return a.renderer->mesh < b.renderer->mesh;
        return a.mirrored < b.mirrored;
    });
    shadows_.Begin(sun_.fit);
    for (std::size_t first = 0; first < casters_.size();) {
        const auto type = casters_[first].renderer->mesh;
        const bool mirrored = casters_[first].mirrored;
        instances_.clear();
        std::size_t end = first;
        for (; end < casters_.size() && casters_[end].renderer->mesh == type && casters_[end].mirrored == mirrored;
             ++end) {
            instances_.push_back(InstanceOf(casters_[end]));
        }
        gl_.FrontFace(mirrored ? GL_CCW : GL_CW);
        MeshFor(type).DrawInstances(instances_.data(), instances_.size());
        first = end;
    }
    shadows_.End();
    sun_.on = true;
}

void DesktopRenderer::UseShadows(ShaderProgram& shader) {
    const Mat4 toMap = ShadowMap::TextureMatrix(sun_.fit);
    gl_.UniformMatrix4fv(shader.Uniform("uShadowMatrix"), 1, GL_FALSE, toMap.m);
    // Off the surface by a texel and a half: what the slope's offset leaves of the acne.
    gl_.Uniform1f(shader.Uniform("uShadowOffset"), 1.5f * sun_.fit.texel);
    gl_.Uniform1i(shader.Uniform("uShadowTaps"), quality_.shadowTaps);
    gl_.Uniform1f(shader.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadows_.size()));
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, shadows_.texture());
    gl_.Uniform1i(shader.Uniform("uShadowMap"), 1);
    gl_.ActiveTexture(GL_TEXTURE0);
}

} // namespace desktop
