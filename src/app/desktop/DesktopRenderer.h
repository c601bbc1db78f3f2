#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/desktop/EffectsRenderer.h"
#include "app/desktop/GlFunctions.h"
#include "app/desktop/GlMath.h"
#include "app/desktop/GpuMesh.h"
#include "app/desktop/GraphicsProfile.h"
#include "app/desktop/RenderLayer.h"
#include "app/desktop/RenderTargets.h"
#include "app/desktop/ShaderProgram.h"
#include "app/desktop/ShadowMap.h"
#include "app/desktop/SurfaceTextures.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
class Camera;
class Engine;
class LineRenderer;
class ParticleEmitter;
class TrailRenderer;
} // namespace platform

namespace desktop {

// Draws the engine's scene with OpenGL in the engine's drawing slot: every active camera in
// order (those drawing into textures first, then the screen by depth), each clearing as its
// clear flags say and drawing, of the objects on layers in its culling mask, the mesh renderers
// (lit by the main directional light, shadowed through its shadow map at the qualities with one,
// its ambient colour from above and its ground colour from below, with their surface textures laid over in world units,
// fogged with distance and through a tone curve that rolls the highlights off), then see-through meshes, particles,
// trails and lines, farthest first. The sky is a gradient of the main light's sky colours. Render layers (the UI) draw
// after each camera and over the finished window.
class DesktopRenderer {
public:
    DesktopRenderer(const GlFunctions& gl, platform::Engine& engine);
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    // Draws one frame into the window's back buffer of `width` × `height` pixels.
    void Render(int width, int height);

    // Adds a layer drawn with every frame; the layer must outlive the renderer or be removed.
    void AddLayer(RenderLayer& layer) { layers_.push_back(&layer); }
    void RemoveLayer(RenderLayer& layer);

    RenderTargets& targets() { return targets_; }

    // The scene's resolution against the window's (0.25 to 1): below 1 the cameras that draw to
    // the window draw into a smaller picture, stretched over the window; the UI stays sharp.
    void SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }
    // Whether materials' surface textures are laid over them (off: their plain colours).
    void SetSurfaceTextures(bool on) { textured_ = on; }
    // Draws at a graphics quality: its render scale, textures and sun's shadows (the map's size
    // and filter) and its effects (level 0: the soldiers' accents only; 1 and up: every effect).
    void SetQuality(const GraphicsProfile& profile);
    const GraphicsProfile& quality() const { return quality_; }

private:
    struct Lighting {
        Vector3 direction{0, -1, 0};
        Vector3 color{0, 0, 0};
        Vector3 ambient{0.6f, 0.6f, 0.6f};    // from above
        Vector3 ground{0.36f, 0.36f, 0.36f};  // from below
        Vector3 zenith{0.30f, 0.50f, 0.82f};  // the sky overhead
        Vector3 horizon{0.76f, 0.84f, 0.92f}; // and at the horizon: the fog's colour
        Vector3 belowHorizon{0.42f, 0.40f, 0.37f};
        float fogStart = 0, fogEnd = 0, exposure = 1;
    };
    struct Drawables {
        std::vector<platform::MeshRenderer*> meshes;
        std::vector<platform::ParticleEmitter*> emitters;
        std::vector<platform::TrailRenderer*> trails;
        std::vector<platform::LineRenderer*> lines;
        Lighting lighting;
    };
    struct MeshDraw {
        const platform::MeshRenderer* renderer;
        Mat4 model;
        float depth;   // along the camera's forward
        bool mirrored; // the model matrix turns space inside out
    };
    MeshInstance InstanceOf(const MeshDraw& draw);
    struct View {
        const platform::Camera* camera = nullptr;
        Mat4 view, projection, viewProjection;
        Vector3 position, forward, right, up;
        float aspect = 1;
        PixelBox viewport, drawn; // the target's pixels, and those drawn into (scissored if fewer)
    };

    Drawables Gather() const;
    // Makes (or drops) and clears this frame's smaller picture of the scene.
    void PrepareScaled(int width, int height);
    void DrawCamera(const platform::Camera& camera, const Drawables& scene, int screenWidth, int screenHeight);
    // Stretches the smaller picture over the window.
    void Stretch(int width, int height);
    // Clears and draws what `view` sees into the bound target. These say whether they drew anything.
    bool DrawScene(const View& view, const Drawables& scene);
    void Clear(const platform::Camera& camera, const View& view, const Lighting& lighting);
    void DrawSky(const View& view, const Lighting& lighting);
    bool DrawMeshes(const View& view, const Drawables& scene, bool transparent);

    EffectsRenderer::Sight SightOf(const View& view) const;
    bool DrawParticles(const View& view, const Drawables& scene);
    bool DrawRibbons(const View& view, const Drawables& scene);
    const GpuMesh& MeshFor(platform::MeshRenderer::PrimitiveType type);
    // The sun's shadow map for a camera about to draw at `aspect` (0: no shadows for it; the
    // previews in render textures go without): fitted round its view and drawn (DesktopRendererShadows.cpp).
    void DrawShadows(const platform::Camera& camera, const Drawables& scene, float aspect);
    void UseShadows(ShaderProgram& shader);

    const GlFunctions& gl_;
    platform::Engine& engine_;
    RenderTargets targets_;
    ShaderProgram litShader_;
    ShaderProgram texturedShader_; // the same with the surface textures
    ShaderProgram shadowedShader_; // the two in the sun's shadow
    ShaderProgram shadowedTexturedShader_;
    ShaderProgram skyShader_;
    ShaderProgram effectShader_;
    ShaderProgram stretchShader_;
    SurfaceTextures surfaces_;
    DynamicBuffer effects_;
    EffectsRenderer fx_;     // impacts, explosions' light, soldiers' accents
    VertexArray emptyArray_; // the sky's triangle is made in its shader
    ShadowMap shadows_;
    GraphicsProfile quality_;
    struct Sun {
        bool on = false;      // the camera drawing now has the sun's shadows
        bool refused = false; // the driver cannot make the map: no shadows
        ShadowFit fit;
    } sun_;
    std::vector<MeshDraw> casters_;
    std::map<platform::MeshRenderer::PrimitiveType, std::unique_ptr<GpuMesh>> meshes_;
    std::vector<EffectVertex> scratch_;
    std::vector<MeshDraw> visible_; // this camera's meshes to draw
    std::vector<MeshInstance> instances_;
    std::vector<RenderLayer*> layers_;
    PixelBox sceneBox_; // this frame's part of the window where the scene shows
    float renderScale_ = 1;
    bool textured_ = false;
    struct Scaled {
        std::shared_ptr<platform::RenderTexture> target; // while the scale is below 1
        bool pending = false;                            // holds what is not on the window yet
        bool solid = false;                              // a camera painted all of it since it was last stretched
    } scaled_;
    bool reportedGlError_ = false;
};

} // namespace desktop
