#include "platform/ui/Text.h"

#include <algorithm>
#include <limits>

#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace platform {

namespace {

constexpr float kLatinAdvance = 0.55f;
constexpr float kLineHeight = 1.2f;
constexpr float kDescent = 0.2f;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

} // namespace

struct Text::Line {
    struct Item {
        char32_t ch;
        size_t run;
        float advance;
        float size;
    };
    std::vector<Item> items;
    float emptySize = 0; // the size in force on a line with no characters

    float width() const {
        float w = 0;
        for (const Item& i : items) w += i.advance;
        return w;
    }
    float maxSize() const {
        float m = 0;
        for (const Item& i : items) m = std::max(m, i.size);
        return items.empty() ? emptySize : m;
    }
};

bool Text::IsFullWidth(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3040 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

float Text::Advance(char32_t c, float size) { return size * (IsFullWidth(c) ? 1.0f : kLatinAdvance); }

std::vector<TextRun> Text::runs() const {
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    return RichText::Parse(text, static_cast<float>(fontSize), supportRichText, bold, italic);
}

std::vector<Text::Line> Text::BuildLines(float wrapWidth) const {
    const std::vector<TextRun> rs = runs();
    std::vector<Line> lines;
    Line cur;
    cur.emptySize = static_cast<float>(fontSize);
    constexpr float kSlack = 1e-3f;

    // May the line break between a and b?
    auto breakable = [](char32_t a, char32_t b) { return IsSpace(a) || IsFullWidth(a) || IsFullWidth(b); };
    auto finish = [&](Line& line) {
        while (!line.items.empty() && IsSpace(line.items.back().ch)) line.items.pop_back();
    };

    for (size_t r = 0; r < rs.size(); ++r) {
        const float size = rs[r].size;
        for (char32_t ch : utf8::Decode(rs[r].text)) {
            if (ch == U'\r') continue;
            if (ch == U'\n') {
                cur.emptySize = cur.items.empty() ? size : cur.emptySize;
                lines.push_back(std::move(cur));
                cur = Line{};
                cur.emptySize = size;
                continue;
            }
            const Line::Item item{ch, r, Advance(ch, size), size};
            while (!cur.items.empty() && !IsSpace(ch) && cur.width() + item.advance > wrapWidth + kSlack) {
                // Break at the last place the line allows, else right before this character.
                size_t at = 0;
                for (size_t i = cur.items.size(); i >= 1; --i) {
                    const char32_t next = i < cur.items.size() ? cur.items[i].ch : ch;
                    if (breakable(cur.items[i - 1].ch, next)) {
                        at = i;
                        break;
                    }
                }
                if (at == 0) at = cur.items.size();
                Line rest;
                rest.emptySize = size;
                rest.items.assign(cur.items.begin() + static_cast<std::ptrdiff_t>(at), cur.items.end());
                cur.items.resize(at);
                finish(cur);
                lines.push_back(std::move(cur));
                cur = std::move(rest);
            }
            cur.items.push_back(item);
            if (cur.items.size() == 1) cur.emptySize = size;
        }
    }
    lines.push_back(std::move(cur));
    return lines;
}

float Text::preferredWidth() const {
    float w = 0;
    for (const Line& l : BuildLines(std::numeric_limits<float>::max())) w = std::max(w, l.width());
    return w;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float wrap =
        horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width : std::numeric_limits<float>::max();
    float h = 0;
    for (const Line& l : BuildLines(wrap)) h += l.maxSize() * kLineHeight * lineSpacing;
    return h;
}

std::vector<TextGlyph> Text::LayoutGlyphs() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : std::numeric_limits<float>::max();
    std::vector<Line> lines = BuildLines(wrap);

    std::vector<float> heights;
    float total = 0;
    size_t shown = 0;
    for (const Line& l : lines) {
        const float h = l.maxSize() * kLineHeight * lineSpacing;
        if (verticalOverflow == VerticalWrapMode::Truncate && total + h > r.height + 1e-3f) break;
        heights.push_back(h);
        total += h;
        ++shown;
    }

    const int a = static_cast<int>(alignment);
    const float hAlign = static_cast<float>(a % 3) * 0.5f;
    const float vAlign = static_cast<float>(a / 3) * 0.5f;
    const std::vector<TextRun> rs = runs();

    std::vector<TextGlyph> out;
    float top = r.yMax() - (r.height - total) * vAlign;
    for (size_t li = 0; li < shown; ++li) {
        const Line& line = lines[li];
        const float maxSize = line.maxSize();
        const float bottom = top - heights[li];
        const float baseline = bottom + kDescent * maxSize;
        float pen = r.x + (r.width - line.width()) * hAlign;
        for (const Line::Item& item : line.items) {
            if (!IsSpace(item.ch)) {
                const TextRun& run = rs[item.run];
                TextGlyph g;
                g.character = item.ch;
                g.box = Rect::MinMax(pen, baseline - kDescent * item.size, pen + item.advance, baseline + item.size);
                g.size = item.size;
                g.bold = run.bold;
                g.italic = run.italic;
                g.color = run.color.value_or(color);
                out.push_back(g);
            }
            pen += item.advance;
        }
        top = bottom;
    }
    return out;
}

void Text::OnPopulateMesh(std::vector<UIVertex>& out) const {
    for (const TextGlyph& g : LayoutGlyphs()) {
        AddQuad(out, g.box.min(), g.box.max(), Color32::From(g.color), {0, 1}, {1, 0});
    }
}

void Text::ApplySelfLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    fitted_.horizontalFit = horizontalFit;
    fitted_.verticalFit = verticalFit;
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    if (horizontalFit == FitMode::PreferredSize) {
        const float w = preferredWidth();
        if (rt->rect().width != w) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
    }
    if (verticalFit == FitMode::PreferredSize) {
        const float h = preferredHeight();
        if (rt->rect().height != h) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
    }
    fitted_.text = text;
    fitted_.font = font;
    fitted_.fontSize = fontSize;
    fitted_.fontStyle = fontStyle;
    fitted_.supportRichText = supportRichText;
    fitted_.horizontalOverflow = horizontalOverflow;
    fitted_.lineSpacing = lineSpacing;
    fitted_.width = rt->rect().width;
}

bool Text::LayoutInputsChanged() const {
    const FitInputs& f = fitted_;
    if (horizontalFit != f.horizontalFit || verticalFit != f.verticalFit) return true;
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return false;
    if (text != f.text || font != f.font || fontSize != f.fontSize || fontStyle != f.fontStyle ||
        supportRichText != f.supportRichText || horizontalOverflow != f.horizontalOverflow ||
        lineSpacing != f.lineSpacing)
        return true;
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().width != f.width; // the wrapped height follows the width
}

void Text::OnEnable() {
    Graphic::OnEnable();
    watch_.Start(*this, *this);
}

void Text::OnDisable() {
    watch_.Stop(*this);
    Graphic::OnDisable();
}

void Text::Load(Fields& f) {
    Graphic::Load(f);
    f.Get("text", text);
    f.Get("font", font);
    f.GetAbove("fontSize", fontSize, 0);
    f.GetEnum("fontStyle", fontStyle,
              {{"Normal", FontStyle::Normal},
               {"Bold", FontStyle::Bold},
               {"Italic", FontStyle::Italic},
               {"BoldAndItalic", FontStyle::BoldAndItalic}});
    f.GetEnum("alignment", alignment, kTextAnchorNames);
    f.Get("supportRichText", supportRichText);
    f.GetEnum("horizontalOverflow", horizontalOverflow,
              {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    f.GetEnum("verticalOverflow", verticalOverflow,
              {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    f.Get("lineSpacing", lineSpacing);
    const std::initializer_list<std::pair<std::string_view, FitMode>> fits = {
        {"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}};
    f.GetEnum("horizontalFit", horizontalFit, fits);
    f.GetEnum("verticalFit", verticalFit, fits);
}

} // namespace platform
