#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/desktop/GlFunctions.h"

typedef struct _TTF_Font TTF_Font;

namespace desktop {

// The game's font drawn by SDL_ttf, glyph by glyph, into atlas textures shared by every size:
// each glyph is drawn once per pixel size and style and kept for the frames that follow.
class GlyphAtlas {
public:
    // A drawn glyph. Bitmap offsets and the advance are in pixels of its size.
    struct Glyph {
        GLuint texture = 0;                   // 0: nothing to draw (a blank)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // the bitmap in its texture, v0 at its top
        int width = 0, height = 0;            // bitmap pixels
        int left = 0;                         // from the pen to the bitmap's left edge
        int top = 0;                          // from the baseline up to the bitmap's top edge
        float advance = 0;
    };

    static constexpr int kMaxPixelSize = 256; // larger text is drawn from glyphs of this size, scaled
    static constexpr int kPageSize = 1024;

    // Opens the font (the first face of a collection); throws std::runtime_error naming the file.
    GlyphAtlas(const GlFunctions& gl, std::filesystem::path fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of `c` at `pixelSize` (clamped to 1..kMaxPixelSize).
    const Glyph& Get(char32_t c, int pixelSize, bool bold, bool italic);
    // Between frames: when the pages hold too much, starts them afresh (glyphs still in use are
    // drawn again as they are asked for).
    void BeginFrame();
    const std::filesystem::path& file() const { return file_; }
    std::size_t pageCount() const { return pages_.size(); }

    // The font to use: `requested` (from --font) when given, else $LONGSHOT_FONT, else the first
    // CJK-capable font found in the usual folders. Nothing when none exists; `tried` then lists
    // what was looked for.
    static std::optional<std::filesystem::path> FindFont(const std::filesystem::path& requested, std::string& tried);

private:
    struct Page {
        GLuint texture = 0;
        int x = 0, y = 0, shelf = 0; // the free corner of the current shelf and its height
    };
    using Key = std::tuple<char32_t, int, int>; // character, pixel size, style bits

    TTF_Font* FontFor(int pixelSize);
    Glyph Draw(char32_t c, int pixelSize, int style);
    // A place for a w × h bitmap; a new page when the current one is full.
    Page& Reserve(int w, int h, int& x, int& y);
    void Clear();

    const GlFunctions& gl_;
    std::filesystem::path file_;
    std::map<int, TTF_Font*> fonts_; // by pixel size
    std::map<Key, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::vector<std::uint8_t> scratch_;
};

} // namespace desktop
