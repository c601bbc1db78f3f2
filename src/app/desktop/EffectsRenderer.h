#pragma once

#include <array>
#include <functional>
#include <vector>

#include "app/desktop/GlFunctions.h"
#include "app/desktop/GlMath.h"
#include "app/desktop/GpuMesh.h"
#include "app/desktop/ImpactEffects.h"
#include "app/desktop/PixelBox.h"
#include "app/desktop/ShaderProgram.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
class Camera;
class Engine;
class Scene;
} // namespace platform

namespace desktop {

// What the desktop draws of the game's moments, over the lit scene and from drawing-only
// components: the marks shots leave (ImpactMark, by surface) with their puffs of dust, chips of
// ice or sparks; the light of explosions (PointLight), added to the surfaces round them with a
// glow where they burst; and soldiers brought out (RenderAccent): a rim of their kind's colour
// that grows with their distance on screen, so they read against any ground, and a flash when
// they are hit. Nothing here touches the simulation or its random source.
class EffectsRenderer {
public:
    // What one camera sees, as the scene renderer worked it out.
    struct Sight {
        const platform::Camera* camera = nullptr;
        Mat4 viewProjection;
        Vector3 position, forward, right, up;
        float zoom = 1;    // tan(half the field of view) / tan(30°): how far things look for their distance
        PixelBox viewport; // the target's pixels
        PixelBox drawn;    // those drawn into (scissored when not all of the viewport)
    };
    using MeshSource = std::function<const GpuMesh&(platform::MeshRenderer::PrimitiveType)>;

    EffectsRenderer(const GlFunctions& gl, MeshSource meshes);
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    // Takes this frame's new impacts, lights and accents from the engine's objects.
    void Gather(platform::Engine& engine);
    // After the solid meshes (depth written): the explosions' light on the solid `meshes` near
    // them, the soldiers' rims and flashes, and the marks on the surfaces.
    void DrawOnSurfaces(const Sight& sight, const std::vector<platform::MeshRenderer*>& meshes);
    // After the see-through things: the bursts off the surfaces and the explosions' glow.
    void DrawInAir(const Sight& sight);

    // Whether impact marks, bursts and explosions' light and glow are drawn besides the
    // soldiers' accents, which always are (they are for seeing the soldiers).
    void SetSurfaceEffects(bool on) { surfaceEffects_ = on; }

private:
    static constexpr int kMaxLights = 4;
    struct Light {
        Vector3 position;
        float range = 0;
        Vector3 color; // times its strength now
        float strength = 0;
    };
    struct Accented {
        const platform::MeshRenderer* renderer;
        float rim[3];
        float flash;
    };

    void DrawLights(const Sight& sight, const std::vector<platform::MeshRenderer*>& meshes);
    // The pixels of sight.drawn the lights may reach (empty for none).
    PixelBox LightsReach(const Sight& sight) const;
    void DrawAccents(const Sight& sight);
    void DrawMarks(const Sight& sight);
    // Draws `instances_` (of mixed shapes) sorted by shape, one call for each.
    void DrawInstancesByShape();

    const GlFunctions& gl_;
    MeshSource meshes_;
    ShaderProgram lightShader_;
    ShaderProgram accentShader_;
    ShaderProgram spriteShader_;
    DynamicBuffer sprites_;
    ImpactPool impacts_;
    std::array<Light, kMaxLights> lights_{};
    int lightCount_ = 0;
    std::vector<Accented> accented_;
    std::vector<std::pair<platform::MeshRenderer::PrimitiveType, MeshInstance>> instances_;
    std::vector<MeshInstance> run_;
    std::vector<EffectVertex> scratch_;
    const platform::Scene* scene_ = nullptr; // the scene the marks were made in
    double now_ = 0;
    bool surfaceEffects_ = true;
};

} // namespace desktop
