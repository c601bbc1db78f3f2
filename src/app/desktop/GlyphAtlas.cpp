#include "app/desktop/GlyphAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <SDL.h>
#include <SDL_ttf.h>

namespace desktop {
namespace {

constexpr int kPadding = 1; // empty pixels around each bitmap, so filtering never bleeds
constexpr std::size_t kMaxPages = 8;

// CJK-capable fonts from Debian's archive, best first.
const char* const kKnownFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
};

} // namespace

std::optional<std::filesystem::path> GlyphAtlas::FindFont(const std::filesystem::path& requested, std::string& tried) {
    std::error_code ec;
    auto usable = [&](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p, ec); };
    if (!requested.empty()) {
        tried = requested.string() + " (--font)";
        return usable(requested) ? std::optional(requested) : std::nullopt;
    }
    if (const char* env = std::getenv("LONGSHOT_FONT"); env && *env) {
        tried = std::string(env) + " ($LONGSHOT_FONT)";
        return usable(env) ? std::optional(std::filesystem::path(env)) : std::nullopt;
    }
    tried.clear();
    for (const char* known : kKnownFonts) {
        if (usable(known)) return std::filesystem::path(known);
        tried += (tried.empty() ? "" : ", ") + std::string(known);
    }
    return std::nullopt;
}

GlyphAtlas::GlyphAtlas(const GlFunctions& gl, std::filesystem::path fontFile) : gl_(gl), file_(std::move(fontFile)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    // Opened once here so that a bad file is refused at start, not on the first text.
    if (!FontFor(32)) {
        const std::string error = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("cannot open the font " + file_.string() + ": " + error);
    }
}

GlyphAtlas::~GlyphAtlas() {
    Clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* GlyphAtlas::FontFor(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file_.string().c_str(), pixelSize, 0);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(pixelSize, font);
    return font;
}

void GlyphAtlas::Clear() {
    for (Page& p : pages_) gl_.DeleteTextures(1, &p.texture);
    pages_.clear();
    glyphs_.clear();
}

void GlyphAtlas::BeginFrame() {
    if (pages_.size() > kMaxPages) Clear();
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t c, int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    const Key key{c, pixelSize, style};
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) it = glyphs_.emplace(key, Draw(c, pixelSize, style)).first;
    return it->second;
}

GlyphAtlas::Glyph GlyphAtlas::Draw(char32_t c, int pixelSize, int style) {
    Glyph g;
    TTF_Font* font = FontFor(pixelSize);
    if (!font) return g;
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return g;
    g.advance = static_cast<float>(advance);
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    if (!drawn) return g;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!surface) return g;
    SDL_LockSurface(surface);
    auto alphaAt = [&](int x, int y) {
        const auto* row =
            static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    // The inked part of the surface.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= 0) {
        // SDL_ttf puts the pen at the surface's left edge (moved right by any overhang to the
        // left) and the baseline at the font's ascent from the top.
        const int penX = std::max(0, -minX);
        const int baselineY = TTF_FontAscent(font);
        g.width = x1 - x0 + 1;
        g.height = y1 - y0 + 1;
        g.left = x0 - penX;
        g.top = baselineY - y0;
        scratch_.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x)
                scratch_[static_cast<std::size_t>(y * g.width + x)] = alphaAt(x0 + x, y0 + y);
        }
        int px = 0, py = 0;
        Page& page = Reserve(g.width, g.height, px, py);
        gl_.BindTexture(GL_TEXTURE_2D, page.texture);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, px, py, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
        gl_.BindTexture(GL_TEXTURE_2D, 0);
        constexpr float k = 1.0f / kPageSize;
        g.texture = page.texture;
        g.u0 = static_cast<float>(px) * k;
        g.v0 = static_cast<float>(py) * k;
        g.u1 = static_cast<float>(px + g.width) * k;
        g.v1 = static_cast<float>(py + g.height) * k;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return g;
}

GlyphAtlas::Page& GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    // Each bitmap takes a slot with the padding on its left and top; shelves fill left to right.
    const int slotW = std::min(w + kPadding, kPageSize), slotH = std::min(h + kPadding, kPageSize);
    if (!pages_.empty()) {
        Page& p = pages_.back();
        if (p.x + slotW > kPageSize) {
            p.x = 0;
            p.y += p.shelf;
            p.shelf = 0;
        }
        if (p.y + slotH <= kPageSize) {
            x = p.x + kPadding;
            y = p.y + kPadding;
            p.x += slotW;
            p.shelf = std::max(p.shelf, slotH);
            return p;
        }
    }
    Page p;
    gl_.GenTextures(1, &p.texture);
    gl_.BindTexture(GL_TEXTURE_2D, p.texture);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    x = kPadding;
    y = kPadding;
    p.x = slotW;
    p.shelf = slotH;
    pages_.push_back(p);
    return pages_.back();
}

} // namespace desktop
