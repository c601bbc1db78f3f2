#pragma once

// Where the desktop draws the glyphs of a text widget. The engine lays text out with fixed
// metrics (Text.h), the same with and without a window, so lines, wrapping, alignment and sizes
// come from it; the font's real advances differ (narrow "i", wide "M", a space about half the
// engine's). Each line is drawn with the font's own advances, anchored where the engine put the
// line (its left end, centre or right end, as the text is aligned) and squeezed only when it
// would pass the widget's edge. Header-only and free of SDL and GL so the tests can check it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace desktop {

// One glyph as drawn: its pen position and advance in the widget's units, and how much the
// line is squeezed (1 when it fits).
struct GlyphPlacement {
    float pen = 0;
    float advance = 0;
    float squeeze = 1;
};

// Where the caret stands: its x, the baseline of its line and the font size there.
struct CaretSpot {
    float x = 0;
    float baseline = 0;
    float size = 0;
};

class TextPlacement {
public:
    // The font's advance of a glyph, and of a space at a size, in the widget's units.
    using AdvanceOf = std::function<float(const platform::TextGlyph&)>;
    using SpaceOf = std::function<float(float size)>;

    static constexpr float kDescent = 0.2f; // the engine's cell reaches this far below the baseline
    static constexpr float kLineHeight = 1.2f;

    static float Baseline(const platform::TextGlyph& g) { return g.box.y + kDescent * g.size; }
    // 0 for left, 0.5 for centre, 1 for right alignment.
    static float HorizontalAlign(platform::TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
    static float VerticalAlign(platform::TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

    // The drawn place of every glyph of `glyphs` (the engine's LayoutGlyphs, in order). Lines
    // are runs of glyphs on one baseline; the gaps between glyphs are the spaces the engine
    // left, drawn as wide as the font's spaces. A line never passes [minX, maxX] (use
    // infinities for text that may overflow).
    static std::vector<GlyphPlacement> Place(const std::vector<platform::TextGlyph>& glyphs,
                                             platform::TextAnchor alignment, float minX, float maxX,
                                             const AdvanceOf& advanceOf, const SpaceOf& spaceOf) {
        std::vector<GlyphPlacement> out(glyphs.size());
        const float align = HorizontalAlign(alignment);
        size_t first = 0;
        while (first < glyphs.size()) {
            size_t end = first + 1;
            while (end < glyphs.size() && SameLine(glyphs[end - 1], glyphs[end])) ++end;
            PlaceLine(glyphs, first, end, align, minX, maxX, advanceOf, spaceOf, out);
            first = end;
        }
        return out;
    }

    // Where the caret before character `index` of `shown` (the text as the widget shows it,
    // without markup) is drawn. `placed` is Place()'s answer for `glyphs`; `rect` the widget's
    // rectangle; `space` the font's space advance at `fontSize`; `lineSpacing` the widget's.
    static CaretSpot Caret(const std::u32string& shown, int index, const std::vector<platform::TextGlyph>& glyphs,
                           const std::vector<GlyphPlacement>& placed, platform::Rect rect,
                           platform::TextAnchor alignment, float fontSize, float lineSpacing, float space) {
        index = std::clamp(index, 0, static_cast<int>(shown.size()));
        // Glyphs before the caret, and the blanks between the last of them and the caret.
        size_t before = 0;
        int blanks = 0;
        bool newline = false;
        for (int i = 0; i < index; ++i) {
            const char32_t c = shown[static_cast<size_t>(i)];
            if (c == U'\r') continue;
            if (c == U'\n') {
                newline = true;
                blanks = 0;
            } else if (IsBlank(c)) {
                ++blanks;
            } else {
                ++before;
                blanks = 0;
                newline = false;
            }
        }
        before = std::min(before, glyphs.size());
        const float lineHeight = fontSize * kLineHeight * lineSpacing;
        const float align = HorizontalAlign(alignment);
        auto lineStart = [&] { return rect.x + rect.width * align; };
        if (before == 0) {
            if (!glyphs.empty() && !newline) {
                // Blanks ahead of the first glyph: count back from it.
                const int ahead = LeadingBlanks(shown);
                const float x = placed[0].pen - static_cast<float>(ahead - blanks) * space * placed[0].squeeze;
                return {x, Baseline(glyphs[0]), glyphs[0].size};
            }
            // An empty text: where the engine would put its first line.
            const float top = rect.yMax() - (rect.height - lineHeight) * VerticalAlign(alignment);
            const float baseline = top - lineHeight + kDescent * fontSize;
            return {lineStart() + static_cast<float>(blanks) * space, baseline, fontSize};
        }
        const platform::TextGlyph& last = glyphs[before - 1];
        const GlyphPlacement& p = placed[before - 1];
        if (newline) return {lineStart(), Baseline(last) - lineHeight, fontSize};
        // Right before the next glyph when nothing but blanks the engine kept lies between.
        if (before < glyphs.size() && SameLine(last, glyphs[before]) && blanks > 0 &&
            index < static_cast<int>(shown.size()) && !IsBlank(shown[static_cast<size_t>(index)]) &&
            shown[static_cast<size_t>(index)] != U'\n') {
            return {placed[before].pen, Baseline(glyphs[before]), glyphs[before].size};
        }
        return {p.pen + p.advance + static_cast<float>(blanks) * space * p.squeeze, Baseline(last), last.size};
    }

private:
    static bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

    // The blanks the text starts with.
    static int LeadingBlanks(const std::u32string& shown) {
        int n = 0;
        while (static_cast<size_t>(n) < shown.size() && IsBlank(shown[static_cast<size_t>(n)])) ++n;
        return n;
    }

    static bool SameLine(const platform::TextGlyph& a, const platform::TextGlyph& b) {
        return std::fabs(Baseline(a) - Baseline(b)) < 1e-3f * std::max(1.0f, a.size) && b.box.x >= a.box.xMax() - 1e-3f;
    }

    static void PlaceLine(const std::vector<platform::TextGlyph>& glyphs, size_t first, size_t end, float align,
                          float minX, float maxX, const AdvanceOf& advanceOf, const SpaceOf& spaceOf,
                          std::vector<GlyphPlacement>& out) {
        // The line at the font's advances, from 0.
        std::vector<float> pens(end - first), advances(end - first);
        float pen = 0;
        for (size_t i = first; i < end; ++i) {
            if (i > first) {
                const float gap = glyphs[i].box.x - glyphs[i - 1].box.xMax();
                const float engineSpace = platform::Text::Advance(U' ', glyphs[i].size);
                if (gap > 1e-4f && engineSpace > 0) pen += gap / engineSpace * spaceOf(glyphs[i].size);
            }
            pens[i - first] = pen;
            advances[i - first] = std::max(0.0f, advanceOf(glyphs[i]));
            pen += advances[i - first];
        }
        const float width = pen;
        const float left = glyphs[first].box.x, right = glyphs[end - 1].box.xMax();
        // The anchor: the line's left end, centre or right end as the engine placed it.
        const float anchor = left + (right - left) * align;
        float squeeze = 1;
        if (width > 0) {
            // Room on each side of the anchor before the line passes an edge.
            const float roomLeft = anchor - minX, roomRight = maxX - anchor;
            if (align > 0 && width * align > roomLeft) squeeze = std::min(squeeze, roomLeft / (width * align));
            if (align < 1 && width * (1 - align) > roomRight)
                squeeze = std::min(squeeze, roomRight / (width * (1 - align)));
            // A line the engine itself ran past the edge keeps at least its engine width.
            squeeze = std::clamp(squeeze, std::min(1.0f, (right - left) / width), 1.0f);
        }
        const float start = anchor - width * squeeze * align;
        for (size_t i = first; i < end; ++i) {
            out[i] = {start + pens[i - first] * squeeze, advances[i - first] * squeeze, squeeze};
        }
    }
};

} // namespace desktop
