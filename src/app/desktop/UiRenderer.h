#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/desktop/GlFunctions.h"
#include "app/desktop/GlyphAtlas.h"
#include "app/desktop/RenderLayer.h"
#include "app/desktop/RenderTargets.h"
#include "app/desktop/ShaderProgram.h"
#include "app/desktop/TextPlacement.h"
#include "app/desktop/UiTextureCache.h"
#include "app/desktop/VertexArray.h"
#include "platform/math/Color.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace platform {
class Engine;
class InputField;
class Text;
} // namespace platform

namespace desktop {

// Draws the engine's canvases (platform/ui): every widget of every drawing canvas, in the order
// Canvas::CollectDrawLayers gives, as the triangles its BuildMesh makes (9-slicing, fills and
// mesh effects included) over its picture, tinted by its renderer colour. Camera canvases draw
// over what their camera has just drawn, overlays over the finished window. Texts draw their
// glyphs from the glyph atlas where TextPlacement puts them; a focused text input shows its
// caret and selection.
class UiRenderer : public RenderLayer {
public:
    UiRenderer(const GlFunctions& gl, platform::Engine& engine, RenderTargets& targets, GlyphAtlas& glyphs);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void BeginFrame(const ScreenView& screen) override;
    bool DrawsAfter(const platform::Camera& camera) const override;
    void AfterCamera(const CameraView& view) override;
    void Overlay(const ScreenView& screen) override;
    // Overlay canvases hide the scene under their solid, upright rectangles (a scope's bars).
    PixelBox SceneShowsIn(const ScreenView& screen, const PixelBox& open) override;
    void EndFrame() override;

private:
    struct Vertex {
        float x, y;
        float r, g, b, a;
        float u, v;
    };
    enum class Mode { Picture = 0, Glyph = 1 }; // how the texture is read: colour, or coverage in red
    struct Batch {
        GLuint texture;
        Mode mode;
        std::size_t first, count;
        std::optional<platform::Rect> clip; // in target pixels, from the bottom-left
    };
    // From a root canvas's units to the target's clip space.
    struct Mapping {
        platform::Rect canvas;
        float pixelsPerUnit = 1;
        int width = 0, height = 0; // target pixels
        platform::Vector2 ToClip(platform::Vector2 p) const {
            return {(p.x - canvas.x) / canvas.width * 2 - 1, (p.y - canvas.y) / canvas.height * 2 - 1};
        }
        // The nearest point on a pixel corner of the target.
        platform::Vector2 SnapToPixel(platform::Vector2 p) const {
            const float sx = static_cast<float>(width) / canvas.width, sy = static_cast<float>(height) / canvas.height;
            return {std::round((p.x - canvas.x) * sx) / sx + canvas.x,
                    std::round((p.y - canvas.y) * sy) / sy + canvas.y};
        }
    };
    // A corner of a quad before it is mapped: a point in the widget's units.
    struct Corner {
        platform::Vector2 position;
        platform::Color color;
        platform::Vector2 uv;
    };

    void DrawLayers(const platform::Camera* camera, int width, int height);
    // The mapping of a layer's root canvas to a target, or nothing when the canvas has no size.
    static std::optional<Mapping> MappingOf(const platform::Canvas::DrawLayer& layer, int width, int height);
    // The window pixels a widget surely covers with solid colour, or nothing.
    std::optional<PixelBox> SolidBoxOf(platform::Graphic& graphic, const Mapping& m);
    void DrawGraphic(platform::Graphic& graphic, const Mapping& m);
    void DrawText(platform::Text& text, const platform::Affine2& toCanvas, const Mapping& m, platform::Color tint);
    void DrawInputMarks(const platform::InputField& field, const platform::Text& label,
                        const std::vector<platform::TextGlyph>& glyphs, const std::vector<GlyphPlacement>& placed,
                        const platform::Affine2& toCanvas, const Mapping& m, float pixelSize, platform::Color tint);
    // Appends a quad tl, tr, br, bl (each in the widget's units).
    void AddQuad(const Corner (&corners)[4], const platform::Affine2& toCanvas, const Mapping& m, GLuint texture,
                 Mode mode);
    void AddTriangles(const std::vector<Corner>& corners, const platform::Affine2& toCanvas, const Mapping& m,
                      GLuint texture, Mode mode);
    void Flush();

    // The picture of a widget: its GL texture and whether its rows run bottom first.
    GLuint TextureFor(const platform::Graphic& graphic, bool& bottomFirst);

    const GlFunctions& gl_;
    platform::Engine& engine_;
    RenderTargets& targets_;
    GlyphAtlas& glyphs_;
    UiTextureCache textures_;
    ShaderProgram shader_;
    VertexArray vertexArray_;

    std::vector<platform::Canvas::DrawLayer> layers_;                            // this frame's
    std::map<const platform::Text*, const platform::InputField*> focusedLabels_; // texts of focused inputs
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::optional<platform::Rect> clip_; // the masks' clip of the widget being drawn
    std::vector<platform::UIVertex> mesh_;
    std::vector<Corner> corners_;
    std::vector<PixelBox> covers_;
};

} // namespace desktop
