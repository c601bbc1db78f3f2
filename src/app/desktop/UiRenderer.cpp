/*
 * Turns the engine's canvas widgets into coloured, textured triangles and draws them with OpenGL.
 * A frame starts with BeginFrame, which collects the draw layers and the labels of focused inputs;
 * AfterCamera and Overlay then draw the layers that belong to one camera or to none, and EndFrame
 * drops the collected pointers. Within a draw, each graphic's mesh is mapped to clip space on the
 * CPU, gathered into batches of equal texture, mode and clip, and sent to GL by one Flush per
 * DrawLayers call. SceneShowsIn reads the same layers to work out which part of the window solid
 * overlay widgets leave open, so it too belongs between BeginFrame and EndFrame. The mesh and
 * corner buffers are members reused from widget to widget, so their contents last only until the
 * next one is built.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/resources/Sprite.h"
#include "platform/resources/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace desktop {
namespace {

using platform::Affine2;
using platform::Color;
using platform::Color32;
using platform::Rect;
using platform::Vector2;

// Pixels at or under this alpha are not drawn.
constexpr float kClearAlpha = 0.002f;

// Positions arrive already in clip space, because AddTriangles maps them, so no matrix is needed
// here. The three locations must agree with the attribute list given to vertexArray_ in the
// constructor.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
// Mode 0: a picture tinted by the vertex colour; mode 1: a glyph's coverage (red channel)
// as the alpha of the vertex colour.
constexpr const char* kFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) c.a *= texture(uTexture, vUv).r;
    else c *= texture(uTexture, vUv);
    if (c.a <= 0.002) discard; // as kClearAlpha says
    fragColor = c;
}
)";

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The colour at a point of a cell from the colours of its corners (tl, tr, br, bl), so that
// effects colouring the cells (gradients) colour the glyphs drawn inside them.
Color CellColor(const Color (&c)[4], Rect cell, Vector2 p) {
    // A point outside the cell takes the colour of the nearest edge, since glyph bitmaps can reach
    // past their cell. A cell without width or height gives 0 instead of dividing by zero.
    const float u = cell.width > 0 ? std::clamp((p.x - cell.x) / cell.width, 0.0f, 1.0f) : 0;
    const float v = cell.height > 0 ? std::clamp((p.y - cell.y) / cell.height, 0.0f, 1.0f) : 0;
    // v grows upwards, so the bottom pair (bl, br) is blended first and the top pair (tl, tr) is
    // reached at v = 1.
    return Lerp(Lerp(c[3], c[2], u), Lerp(c[0], c[1], u), v);
}

// The rectangle, in root canvas units, that the enabled masks above a widget (its own included)
// clip it to; nothing when none does.
std::optional<Rect> CanvasClipOf(const platform::GameObject& object) {
    std::optional<Rect> clip;
    for (const platform::Transform* t = &object.transform(); t; t = t->parent()) {
        // An object may carry several masks, and each enabled one narrows the result further.
        for (const platform::RectMask2D* mask : t->gameObject().GetComponents<platform::RectMask2D>()) {
            const auto* rt = t->gameObject().GetComponent<platform::RectTransform>();
            if (!mask->isActiveAndEnabled() || !rt) continue;
            const auto corners = rt->canvasCorners();
            float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
            // The clip is the upright box around the mask's four corners, so a rotated mask clips
            // to more than its own shape: a 10 by 10 square turned by 45 degrees gives a box about
            // 14.1 wide.
            for (const Vector2 c : corners) {
                x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
            }
            if (clip) {
                x0 = std::max(x0, clip->xMin()), y0 = std::max(y0, clip->yMin());
                x1 = std::min(x1, clip->xMax()), y1 = std::min(y1, clip->yMax());
            }
            // Masks that do not overlap must give an empty rectangle, not a negative one: 0..10
            // met with 20..30 gives x0 = 20 and x1 = 10, which becomes 20..20. An empty clip still
            // differs from no clip at all, which would let everything show.
            clip = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
    }
    return clip;
}

// Exact float comparison is enough here, as DrawGraphic rounds the clips to whole pixels before
// they are stored in batches.
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a || !b) return !a && !b;
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

// How much a widget's units are scaled on their way to the canvas.
float ScaleOf(const Affine2& m) { return std::sqrt(std::fabs(m.Determinant())); }

} // namespace

// Each attribute is given as shader location, number of floats and offset in Vertex, so a change
// to Vertex has to be followed here and in kVertex. The engine, targets and glyph atlas are held
// by reference and must outlive the renderer.
UiRenderer::UiRenderer(const GlFunctions& gl, platform::Engine& engine, RenderTargets& targets, GlyphAtlas& glyphs)
    : gl_(gl), engine_(engine), targets_(targets), glyphs_(glyphs), textures_(gl),
      shader_(gl, "ui", kVertex, kFragment),
      vertexArray_(gl, sizeof(Vertex),
                   {{0, 2, offsetof(Vertex, x)}, {1, 4, offsetof(Vertex, r)}, {2, 2, offsetof(Vertex, u)}}) {}

// --- the frame

void UiRenderer::BeginFrame(const ScreenView&) {
    glyphs_.BeginFrame();
    layers_ = platform::Canvas::CollectDrawLayers(engine_);
    focusedLabels_.clear();
    // Keyed by the label, so that DrawText can tell from the Text alone whether an input's caret
    // or selection belongs to it. A field without a label is passed over.
    for (const platform::InputField* field : engine_.FindObjectsOfType<platform::InputField>()) {
        if (field->isFocused() && field->textComponent) focusedLabels_[field->textComponent.get()] = field;
    }
}

// Answers from the layers BeginFrame collected, comparing cameras by address.
bool UiRenderer::DrawsAfter(const platform::Camera& camera) const {
    return std::any_of(layers_.begin(), layers_.end(), [&](const auto& layer) { return layer.camera == &camera; });
}

void UiRenderer::AfterCamera(const CameraView& view) { DrawLayers(&view.camera, view.width, view.height); }

// A null camera selects the layers that are not tied to any camera.
void UiRenderer::Overlay(const ScreenView& screen) { DrawLayers(nullptr, screen.width, screen.height); }

void UiRenderer::EndFrame() {
    // Layers and focused labels hold raw pointers to engine objects, so they are not kept beyond
    // the frame in which they were collected.
    layers_.clear();
    focusedLabels_.clear();
    textures_.EndFrame();
}

// Queues the widgets of the matching layers in their collected order and flushes once at the end.
// Later widgets blend over earlier ones, so that order is what puts them on top.
void UiRenderer::DrawLayers(const platform::Camera* camera, int width, int height) {
    if (width <= 0 || height <= 0) return;
    bool any = false;
    for (const platform::Canvas::DrawLayer& layer : layers_) {
        if (layer.camera != camera) continue;
        const std::optional<Mapping> m = MappingOf(layer, width, height);
        if (!m) continue;
        for (platform::Graphic* g : layer.graphics) DrawGraphic(*g, *m);
        any = true;
    }
    if (any) Flush();
}

std::optional<UiRenderer::Mapping> UiRenderer::MappingOf(const platform::Canvas::DrawLayer& layer, int width,
                                                         int height) {
    // Nested canvases are measured in the units of their root; a canvas that reports no root
    // stands for itself.
    platform::Canvas* root = layer.canvas->rootCanvas();
    if (!root) root = layer.canvas;
    Mapping m;
    m.canvas = root->rect();
    if (m.canvas.width <= 0 || m.canvas.height <= 0) return std::nullopt;
    m.width = width;
    m.height = height;
    // Taken from the height alone and used to size glyphs, while positions are scaled per axis. A
    // canvas 720 units high on a target 1440 pixels high gives 2.
    m.pixelsPerUnit = static_cast<float>(height) / m.canvas.height;
    return m;
}

// Collects the solid boxes of the overlay widgets and takes them out of the open box. A widget
// that SolidBoxOf is unsure about merely leaves more of the scene showing.
PixelBox UiRenderer::SceneShowsIn(const ScreenView& screen, const PixelBox& open) {
    if (screen.width <= 0 || screen.height <= 0) return open;
    covers_.clear();
    for (const platform::Canvas::DrawLayer& layer : layers_) {
        if (layer.camera) continue; // drawn through a camera: later cameras draw over it
        const std::optional<Mapping> m = MappingOf(layer, screen.width, screen.height);
        if (!m) continue;
        for (platform::Graphic* g : layer.graphics) {
            if (const auto box = SolidBoxOf(*g, *m)) covers_.push_back(*box);
        }
    }
    return open.Uncovered(covers_);
}

// Runs a chain of tests that each give up with nothing on doubt, because a box reported too large
// would hide scene pixels that should be seen. What passes is cut to the masks and rounded
// inwards.
std::optional<PixelBox> UiRenderer::SolidBoxOf(platform::Graphic& graphic, const Mapping& m) {
    // Only a plain quad, wholly solid: a colour, or a picture with no see-through pixel.
    if (graphic.rendererColor().a < 1 || dynamic_cast<platform::Text*>(&graphic)) return std::nullopt;
    // A graphic without a texture skips these tests and is judged by its vertex colours and shape.
    // Render textures are turned down without looking at their pixels.
    if (const platform::Texture* texture = graphic.mainTexture()) {
        if (dynamic_cast<const platform::RenderTexture*>(texture)) return std::nullopt;
        bool bottomFirst = false;
        TextureFor(graphic, bottomFirst); // uploads it, which finds out whether it is solid
        if (!textures_.IsOpaque(*texture)) return std::nullopt;
    }
    graphic.BuildMesh(mesh_);
    // Six vertices are the two triangles of one quad; sliced or otherwise divided meshes are not
    // considered.
    if (mesh_.size() != 6) return std::nullopt;
    const Affine2 toCanvas = platform::RectTransform::NodeToCanvas(graphic.transform());
    Vector2 corners[6];
    // The bounds start inside out, at +infinity and -infinity, so that the first corner sets all
    // four.
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (std::size_t i = 0; i < 6; ++i) {
        if (mesh_[i].color.a != 255) return std::nullopt;
        corners[i] = toCanvas.Apply(mesh_[i].position);
        x0 = std::min(x0, corners[i].x), y0 = std::min(y0, corners[i].y);
        x1 = std::max(x1, corners[i].x), y1 = std::max(y1, corners[i].y);
    }
    // Upright: every corner on the rectangle's corners, and the two triangles fill it.
    const float w = x1 - x0, h = y1 - y0, tolerance = 1e-4f * std::max({w, h, 1.0f});
    if (w <= 0 || h <= 0) return std::nullopt;
    // A rotated quad fails here: its corners touch the bounding box at points that are not the
    // box's own corners.
    for (const Vector2 c : corners) {
        const bool onX = std::fabs(c.x - x0) <= tolerance || std::fabs(c.x - x1) <= tolerance;
        const bool onY = std::fabs(c.y - y0) <= tolerance || std::fabs(c.y - y1) <= tolerance;
        if (!onX || !onY) return std::nullopt;
    }
    // Area of the triangle starting at vertex i, as half the absolute cross product of two of its
    // edges, so winding does not matter.
    auto area = [&](int i) {
        const Vector2 a = corners[i], b = corners[i + 1], c = corners[i + 2];
        return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    };
    // Corners in the right places could still form triangles with no area. For a 100 by 50 quad
    // each triangle must give 2500, together the full 5000. The tolerance is a length, so it is
    // multiplied by the longer side to compare areas.
    if (std::fabs(area(0) + area(3) - w * h) > tolerance * std::max(w, h)) return std::nullopt;
    if (const auto clip = CanvasClipOf(graphic.gameObject())) {
        x0 = std::max(x0, clip->xMin()), y0 = std::max(y0, clip->yMin());
        x1 = std::min(x1, clip->xMax()), y1 = std::min(y1, clip->yMax());
    }
    // The pixels wholly inside.
    const float sx = static_cast<float>(m.width) / m.canvas.width, sy = static_cast<float>(m.height) / m.canvas.height;
    // Clamping comes before the cast because converting a float outside the range of int is
    // undefined behaviour.
    auto pixel = [](float v, bool up) {
        const float clamped = std::clamp(v, -1e6f, 1e6f);
        return static_cast<int>(up ? std::ceil(clamped) : std::floor(clamped));
    };
    // Low edges round up and high edges round down, so partly covered pixels are left out: edges
    // at 10.3 and 20.7 give 11 and 20. DrawGraphic rounds its clip the other way.
    const PixelBox box{pixel((x0 - m.canvas.x) * sx, true), pixel((y0 - m.canvas.y) * sy, true),
                       pixel((x1 - m.canvas.x) * sx, false), pixel((y1 - m.canvas.y) * sy, false)};
    if (box.empty()) return std::nullopt;
    return box;
}

// --- widgets

GLuint UiRenderer::TextureFor(const platform::Graphic& graphic, bool& bottomFirst) {
    // Set first so that each early return leaves it defined; only a camera-drawn render texture
    // changes it to true.
    bottomFirst = false;
    const platform::Texture* texture = graphic.mainTexture();
    if (!texture) return textures_.white();
    std::shared_ptr<const platform::Texture> owner;
    if (const auto* image = dynamic_cast<const platform::Image*>(&graphic); image && image->sprite) {
        // Sprites and raw images can supply a shared pointer to their texture, which goes to the
        // cache along with the texture. For other graphics the owner stays null.
        owner = image->sprite->texture();
    } else if (const auto* raw = dynamic_cast<const platform::RawImage*>(&graphic)) {
        owner = raw->texture;
    }
    if (const auto* target = dynamic_cast<const platform::RenderTexture*>(texture)) {
        // What a camera drew into it, kept by GL with its bottom row first.
        if (const GLuint drawn = targets_.TextureOf(*target)) {
            // Tells the caller to flip v, since widget UVs expect the opposite row order. When the
            // targets have no GL texture for it, the render texture goes through the cache like an
            // ordinary picture.
            bottomFirst = true;
            return drawn;
        }
    }
    return textures_.Get(*texture, owner);
}

void UiRenderer::DrawGraphic(platform::Graphic& graphic, const Mapping& m) {
    const Color tint = graphic.rendererColor();
    if (tint.a <= 0) return;
    const Affine2 toCanvas = platform::RectTransform::NodeToCanvas(graphic.transform());
    // AddTriangles reads clip_ for each triangle it queues, so it has to be set for this widget
    // before anything is added, and cleared so that the previous widget's masks do not carry over.
    clip_.reset();
    if (const auto clip = CanvasClipOf(graphic.gameObject())) {
        // Target pixels from the bottom-left, whole pixels covering the mask's rectangle.
        const float sx = static_cast<float>(m.width) / m.canvas.width,
                    sy = static_cast<float>(m.height) / m.canvas.height;
        // Rounding outwards keeps partly covered edge pixels: 10.3..20.7 becomes 10..21.
        const float x0 = std::floor((clip->xMin() - m.canvas.x) * sx),
                    y0 = std::floor((clip->yMin() - m.canvas.y) * sy);
        const float x1 = std::ceil((clip->xMax() - m.canvas.x) * sx), y1 = std::ceil((clip->yMax() - m.canvas.y) * sy);
        clip_ = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    if (auto* text = dynamic_cast<platform::Text*>(&graphic)) {
        DrawText(*text, toCanvas, m, tint);
        return;
    }
    graphic.BuildMesh(mesh_);
    if (mesh_.empty()) return;
    bool bottomFirst = false;
    const GLuint texture = TextureFor(graphic, bottomFirst);
    corners_.clear();
    for (const platform::UIVertex& v : mesh_) {
        // For bottom-first rows v is mirrored, so 0.25 reads at 0.75.
        const Vector2 uv = bottomFirst ? Vector2{v.uv.x, 1 - v.uv.y} : v.uv;
        corners_.push_back({v.position, Multiply(ToColor(v.color), tint), uv});
    }
    AddTriangles(corners_, toCanvas, m, texture, Mode::Picture);
}

// Lays the text out in widget units but takes glyphs from the atlas at the pixel size they will
// have on the target, then scales their metrics back by size / px. The caret or selection is
// queued before the glyphs and so lies behind them.
void UiRenderer::DrawText(platform::Text& text, const Affine2& toCanvas, const Mapping& m, Color tint) {
    const std::vector<platform::TextGlyph> glyphs = text.LayoutGlyphs();
    const platform::RectTransform* rt = text.rectTransform();
    const Rect rect = rt ? rt->rect() : Rect{};
    // Screen pixels per unit of the widget: the size glyphs are drawn at.
    const float pixels = m.pixelsPerUnit * ScaleOf(toCanvas);
    // A label scaled to nothing has nothing to show, and DrawInputMarks later divides by this
    // value.
    if (pixels <= 0) return;
    auto pixelSize = [&](float size) { return static_cast<int>(std::lround(size * pixels)); };
    // Measures with the same rounded and capped pixel size the glyph is drawn with, so spacing
    // matches the bitmaps. At size 20 and 1.5 pixels per unit px is 30, and an advance of 15
    // pixels becomes 15 * 20 / 30 = 10 units.
    auto advanceOf = [&](const platform::TextGlyph& g) {
        const int px = std::clamp(pixelSize(g.size), 1, GlyphAtlas::kMaxPixelSize);
        return glyphs_.Get(g.character, px, g.bold, g.italic).advance * g.size / static_cast<float>(px);
    };
    auto spaceOf = [&](float size) {
        const int px = std::clamp(pixelSize(size), 1, GlyphAtlas::kMaxPixelSize);
        return glyphs_.Get(U' ', px, false, false).advance * size / static_cast<float>(px);
    };
    const bool wraps = text.horizontalOverflow == platform::Text::HorizontalWrapMode::Wrap;
    const float inf = std::numeric_limits<float>::infinity();
    // Without wrapping the line limits are infinite, so the widget's width does not constrain the
    // line. The result is read by glyph index below, so it must stay in step with glyphs.
    const std::vector<GlyphPlacement> placed = TextPlacement::Place(glyphs, text.alignment, wraps ? rect.xMin() : -inf,
                                                                    wraps ? rect.xMax() : inf, advanceOf, spaceOf);

    const platform::InputField* field = nullptr;
    if (auto it = focusedLabels_.find(&text); it != focusedLabels_.end()) field = it->second;
    // Done before the empty check, so that an input without any text still shows its caret.
    if (field) DrawInputMarks(*field, text, glyphs, placed, toCanvas, m, pixels, tint);
    if (glyphs.empty()) return;

    // The mesh holds one quad per glyph, in order, and the copies effects made of them
    // (shadows and outlines first): each copy is drawn where its quad was moved to.
    text.BuildMesh(mesh_);
    const std::size_t quads = mesh_.size() / 6;
    for (std::size_t q = 0; q < quads; ++q) {
        // Copies repeat the whole run of glyphs, so the remainder finds the glyph: with 3 glyphs
        // and one shadow there are 6 quads, and quad 4 is glyph 1 of the second run.
        const std::size_t i = q % glyphs.size();
        const platform::TextGlyph& g = glyphs[i];
        const GlyphPlacement& p = placed[i];
        // Text that rounds to zero pixels is skipped; without this, px would be 0 and the division
        // for k would fail.
        if (pixelSize(g.size) < 1) continue;
        const int px = std::min(pixelSize(g.size), GlyphAtlas::kMaxPixelSize);
        const GlyphAtlas::Glyph& glyph = glyphs_.Get(g.character, px, g.bold, g.italic);
        if (!glyph.texture) continue;
        const platform::UIVertex* quad = &mesh_[q * 6];
        // How far an effect moved this quad from its laid-out box, measured at the top-left
        // corner; zero for a quad left in place. The same offset is applied to the glyph, since
        // the bitmap is placed from its pen and baseline rather than from the quad.
        const Vector2 offset = quad[0].position - Vector2{g.box.xMin(), g.box.yMax()};
        const Rect cell{g.box.x + offset.x, g.box.y + offset.y, g.box.width, g.box.height};
        // The quad's vertices run tl, tr, br, br, bl, tl, so the bottom-left colour is at index 4,
        // not 3.
        const Color cellColors[4] = {ToColor(quad[0].color), ToColor(quad[1].color), ToColor(quad[2].color),
                                     ToColor(quad[4].color)};
        const float k = g.size / static_cast<float>(px); // widget units per glyph pixel
        const float baseline = TextPlacement::Baseline(g) + offset.y;
        // Squeeze narrows the glyph horizontally only; its height and baseline are unaffected.
        const float x0 = p.pen + offset.x + static_cast<float>(glyph.left) * k * p.squeeze;
        const float x1 = x0 + static_cast<float>(glyph.width) * k * p.squeeze;
        const float y1 = baseline + static_cast<float>(glyph.top) * k;
        const float y0 = y1 - static_cast<float>(glyph.height) * k;
        // Whole pixels of the target for the bitmap's corner keep the glyph as sharp as it was drawn.
        const Vector2 onScreen = toCanvas.Apply({x0, y1});
        const Vector2 snapped = m.SnapToPixel(onScreen);
        Affine2 inverse;
        Vector2 shift{0, 0};
        // The correction is found in canvas units and has to return to widget units, because
        // AddQuad applies toCanvas again. ApplyVector is used as this is a displacement, not a
        // point. A transform that cannot be inverted leaves the glyph unsnapped.
        if (toCanvas.Invert(inverse)) shift = inverse.ApplyVector(snapped - onScreen);
        const Vector2 tl{x0 + shift.x, y1 + shift.y}, br{x1 + shift.x, y0 + shift.y};
        const Vector2 tr{br.x, tl.y}, bl{tl.x, br.y};
        const Corner corners[4] = {
            {tl, Multiply(CellColor(cellColors, cell, tl), tint), {glyph.u0, glyph.v0}},
            {tr, Multiply(CellColor(cellColors, cell, tr), tint), {glyph.u1, glyph.v0}},
            {br, Multiply(CellColor(cellColors, cell, br), tint), {glyph.u1, glyph.v1}},
            {bl, Multiply(CellColor(cellColors, cell, bl), tint), {glyph.u0, glyph.v1}},
        };
        AddQuad(corners, toCanvas, m, glyph.texture, Mode::Glyph);
    }
}

void UiRenderer::DrawInputMarks(const platform::InputField& field, const platform::Text& label,
                                const std::vector<platform::TextGlyph>& glyphs,
                                const std::vector<GlyphPlacement>& placed, const Affine2& toCanvas, const Mapping& m,
                                float pixels, Color tint) {
    const platform::RectTransform* rt = label.rectTransform();
    if (!rt) return;
    // Caret positions are looked up in the text as displayed, so rich text tags are removed first
    // when the label interprets them.
    const std::u32string shown =
        platform::utf8::Decode(label.supportRichText ? platform::RichText::StripTags(label.text) : label.text);
    const float fontSize = static_cast<float>(label.fontSize);
    const int px = std::clamp(static_cast<int>(std::lround(fontSize * pixels)), 1, GlyphAtlas::kMaxPixelSize);
    const float space = glyphs_.Get(U' ', px, false, false).advance * fontSize / static_cast<float>(px);
    // Gives the place of a character index in widget units, using the same placements as the
    // glyphs so that the marks line up with the letters.
    auto spot = [&](int index) {
        return TextPlacement::Caret(shown, index, glyphs, placed, rt->rect(), label.alignment, fontSize,
                                    label.lineSpacing, space);
    };
    const GLuint white = textures_.white();
    const Vector2 noUv{0, 0};
    auto box = [&](float xMin, float yMin, float xMax, float yMax, Color c) {
        const Corner corners[4] = {
            {{xMin, yMax}, c, noUv}, {{xMax, yMax}, c, noUv}, {{xMax, yMin}, c, noUv}, {{xMin, yMin}, c, noUv}};
        AddQuad(corners, toCanvas, m, white, Mode::Picture);
    };
    const CaretSpot caret = spot(field.caretPosition());
    const int anchor = field.selectionAnchorPosition();
    if (anchor != field.caretPosition()) {
        // The selection, on the caret's line, behind the text.
        const CaretSpot other = spot(anchor);
        // One box can cover a single line only, so both ends must share a baseline to within 0.001
        // units.
        if (std::fabs(other.baseline - caret.baseline) < 1e-3f) {
            const float size = std::max(caret.size, other.size);
            box(std::min(caret.x, other.x), caret.baseline - TextPlacement::kDescent * size, std::max(caret.x, other.x),
                caret.baseline + size, Multiply({0.66f, 0.81f, 1.0f, 0.75f}, tint));
        }
        return; // a selection shows instead of the caret
    }
    // The caret blinks: on for half of each second of real time.
    if (std::fmod(engine_.time().unscaledTime, 1.0) >= 0.5) return;
    // At least 1.5 target pixels wide, so that the caret does not vanish in small text. For a
    // caret size of 20 the proportional width is 1.2 units: at 1 pixel per unit the minimum of 1.5
    // wins, at 2 the minimum is 0.75 and 1.2 is used.
    const float width = std::max(1.5f / pixels, 0.06f * caret.size);
    Color c = label.color;
    // A see-through label colour does not fade the caret; the widget's tint still does.
    c.a = 1;
    box(caret.x - width * 0.5f, caret.baseline - TextPlacement::kDescent * caret.size, caret.x + width * 0.5f,
        caret.baseline + caret.size, Multiply(c, tint));
}

// --- vertices

void UiRenderer::AddQuad(const Corner (&c)[4], const Affine2& toCanvas, const Mapping& m, GLuint texture, Mode mode) {
    // Splits the quad along the tl to br diagonal. corners_ is overwritten here, so callers must
    // not be relying on its earlier contents.
    corners_.assign({c[0], c[1], c[2], c[2], c[3], c[0]});
    AddTriangles(corners_, toCanvas, m, texture, mode);
}

// Maps triangles to clip space and appends them to the pending vertices under the current clip_.
// Corners left over after the last full group of three are ignored.
void UiRenderer::AddTriangles(const std::vector<Corner>& corners, const Affine2& toCanvas, const Mapping& m,
                              GLuint texture, Mode mode) {
    for (std::size_t i = 0; i + 3 <= corners.size(); i += 3) {
        const Corner* t = &corners[i];
        // A triangle whose corners are all clear has every pixel clear (the shader drops them):
        // an invisible control, however large, costs nothing to draw.
        if (std::max({t[0].color.a, t[1].color.a, t[2].color.a}) <= kClearAlpha) continue;
        // Only the last batch may be extended. Joining an earlier one with the same texture would
        // draw the triangles too early and change what lies on top: textures A, B, A need three
        // batches.
        if (batches_.empty() || batches_.back().texture != texture || batches_.back().mode != mode ||
            !SameClip(batches_.back().clip, clip_)) {
            batches_.push_back({texture, mode, vertices_.size(), 0, clip_});
        }
        for (int k = 0; k < 3; ++k) {
            const Corner& c = t[k];
            // Mapping on the CPU lets widgets with different transforms, and canvases of different
            // sizes, share one batch.
            const Vector2 p = m.ToClip(toCanvas.Apply(c.position));
            vertices_.push_back({p.x, p.y, c.color.r, c.color.g, c.color.b, c.color.a, c.uv.x, c.uv.y});
        }
        batches_.back().count += 3;
    }
}

void UiRenderer::Flush() {
    // Reached when the widgets queued nothing visible; GL state is then left untouched.
    if (vertices_.empty()) {
        batches_.clear();
        return;
    }
    // Stacking comes from drawing order alone, so depth is neither tested nor written, and
    // mirrored widgets must not be culled for their reversed winding.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75. With the colour factors it would stay at 0.5.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.Uniform1i(shader_.Uniform("uTexture"), 0);
    // All batches share this one upload; each draws its own range through first and count.
    vertexArray_.StoreVertices(vertices_.data(), vertices_.size() * sizeof(Vertex), GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        // GL measures the scissor box from the bottom-left, as the clip already does. The test
        // stays on between draws, so an unclipped batch has to turn it off.
        if (b.clip) {
            gl_.Enable(GL_SCISSOR_TEST);
            gl_.Scissor(static_cast<GLint>(b.clip->x), static_cast<GLint>(b.clip->y),
                        static_cast<GLsizei>(b.clip->width), static_cast<GLsizei>(b.clip->height));
        } else {
            gl_.Disable(GL_SCISSOR_TEST);
        }
        gl_.BindTexture(GL_TEXTURE_2D, b.texture);
        gl_.Uniform1i(shader_.Uniform("uMode"), static_cast<int>(b.mode));
        gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // Later passes, and glClear too, obey the scissor test and the depth mask, so both are put
    // back along with blending.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
    // Emptied but not freed, so the next layers start from nothing and can reuse the memory.
    vertices_.clear();
    batches_.clear();
}

} // namespace desktop
