// Where the desktop draws a text's glyphs: the engine's lines and anchors with the font's own
// advances, squeezed only at the widget's edge; and where the caret of a text input stands.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/desktop/TextPlacement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"
#include "platform/ui/Utf8.h"

using namespace platform;
using desktop::CaretSpot;
using desktop::GlyphPlacement;
using desktop::TextPlacement;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A made-up font: every character half its size wide, "W" nine tenths, a space a quarter (the
// engine counts 0.55 for each of them).
float FontAdvance(const TextGlyph& g) { return g.size * (g.character == U'W' ? 0.9f : 0.5f); }
float FontSpace(float size) { return size * 0.25f; }

class TextPlacementTest : public ui_testing::UIFixture {
protected:
    Text* MakeText(const std::string& s, Vector2 size, TextAnchor alignment, int fontSize = 20) {
        auto* t = Widget("Text", nullptr, {}, size)->gameObject().AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->alignment = alignment;
        return t;
    }
    std::vector<GlyphPlacement> Place(const Text& t, bool bounded = true) {
        const Rect r = t.rectTransform()->rect();
        return TextPlacement::Place(t.LayoutGlyphs(), t.alignment, bounded ? r.xMin() : -kInf,
                                    bounded ? r.xMax() : kInf, FontAdvance, FontSpace);
    }
    CaretSpot Caret(const Text& t, int index) {
        const std::vector<TextGlyph> glyphs = t.LayoutGlyphs();
        return TextPlacement::Caret(utf8::Decode(t.text), index, glyphs, Place(t), t.rectTransform()->rect(),
                                    t.alignment, static_cast<float>(t.fontSize), t.lineSpacing,
                                    FontSpace(static_cast<float>(t.fontSize)));
    }
};

void ExpectPens(const std::vector<GlyphPlacement>& placed, const std::vector<float>& want) {
    ASSERT_EQ(placed.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(placed[i].pen, want[i], 1e-3) << "glyph " << i;
}

TEST_F(TextPlacementTest, LinesKeepTheEngineAnchorWithTheFontsAdvances) {
    // "ab cd" at 20: the engine gives 11 a character (55 in all); the font 10 a letter and 5
    // for the space (45 in all). The line keeps its left end, centre or right end.
    struct Case {
        TextAnchor alignment;
        std::vector<float> pens;
    };
    const Case cases[] = {
        {TextAnchor::MiddleLeft, {-200, -190, -175, -165}},
        {TextAnchor::MiddleCenter, {-22.5f, -12.5f, 2.5f, 12.5f}},
        {TextAnchor::LowerRight, {155, 165, 180, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const Text* t = MakeText("ab cd", {400, 100}, c.alignment);
        const auto placed = Place(*t);
        ExpectPens(placed, c.pens);
        for (const auto& p : placed) {
            EXPECT_FLOAT_EQ(p.squeeze, 1);
            EXPECT_FLOAT_EQ(p.advance, 10);
        }
        t->gameObject().SetActive(false);
    }
}

TEST_F(TextPlacementTest, ALineWiderThanItsWidgetIsSqueezedToTheEdge) {
    // Four W: 44 by the engine, fitting the 60 wide widget; 72 with the font.
    struct Case {
        TextAnchor alignment;
        bool bounded;
        float first, end; // where the line starts and ends
    };
    const Case cases[] = {
        {TextAnchor::MiddleLeft, true, -30, 30},    // from the left edge up to the right one
        {TextAnchor::MiddleCenter, true, -30, 30},  // about the centre, to both edges
        {TextAnchor::MiddleRight, true, -30, 30},   // back from the right edge to the left one
        {TextAnchor::MiddleCenter, false, -36, 36}, // text that may overflow is not squeezed
        {TextAnchor::MiddleLeft, false, -30, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment) * 10 + c.bounded);
        const Text* t = MakeText("WWWW", {60, 40}, c.alignment);
        const auto placed = Place(*t, c.bounded);
        ASSERT_EQ(placed.size(), 4u);
        EXPECT_NEAR(placed.front().pen, c.first, 1e-3);
        EXPECT_NEAR(placed.back().pen + placed.back().advance, c.end, 1e-3);
        EXPECT_NEAR(placed[1].pen - placed[0].pen, placed[0].advance, 1e-4);
        t->gameObject().SetActive(false);
    }
}

TEST_F(TextPlacementTest, ALineTheEngineRanPastTheEdgeKeepsTheEngineWidth) {
    // One W in a widget 5 wide: the engine places it anyway, 11 wide; drawing it at the
    // widget's 5 would crush it, so it keeps the engine's 11.
    const Text* t = MakeText("W", {5, 40}, TextAnchor::MiddleLeft);
    const auto placed = Place(*t);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].advance, 11, 1e-3);
    EXPECT_NEAR(placed[0].squeeze, 11.0f / 18.0f, 1e-4);
}

TEST_F(TextPlacementTest, EachLineIsPlacedOnItsOwn) {
    const Text* t = MakeText("ab\nW", {400, 100}, TextAnchor::UpperRight);
    const auto glyphs = t->LayoutGlyphs();
    const auto placed = Place(*t);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_NEAR(placed[1].pen + placed[1].advance, 200, 1e-3);
    EXPECT_NEAR(placed[2].pen + placed[2].advance, 200, 1e-3);
    EXPECT_GT(TextPlacement::Baseline(glyphs[0]), TextPlacement::Baseline(glyphs[2]));
    // A run of another size on the same line stays on it.
    const Text* sized = MakeText("a<size=40>b</size>c", {400, 100}, TextAnchor::MiddleLeft);
    ExpectPens(Place(*sized), {-200, -190, -170});
}

TEST_F(TextPlacementTest, TheCaretStandsBetweenTheDrawnCharacters) {
    struct Case {
        std::string text;
        TextAnchor alignment;
        int index;
        float x;
    };
    const Case cases[] = {
        {"ab cd", TextAnchor::MiddleLeft, 0, -200},  // before the first glyph
        {"ab cd", TextAnchor::MiddleLeft, 1, -190},  // between two letters
        {"ab cd", TextAnchor::MiddleLeft, 2, -180},  // after b, before the space
        {"ab cd", TextAnchor::MiddleLeft, 3, -175},  // after the space: right before c
        {"ab cd", TextAnchor::MiddleLeft, 5, -155},  // at the end
        {"ab cd", TextAnchor::MiddleLeft, 99, -155}, // past the end: at the end
        {"ab cd", TextAnchor::MiddleLeft, -4, -200}, // before the start: at the start
        {"ab ", TextAnchor::MiddleLeft, 3, -175},    // after a space at the end
        {"  ab", TextAnchor::MiddleLeft, 1, -183},   // among leading spaces: back from a
        {"", TextAnchor::MiddleCenter, 0, 0},        // an empty text: where its line would be
        {"", TextAnchor::MiddleLeft, 0, -200},       {"ab cd", TextAnchor::MiddleCenter, 5, 22.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.index));
        const Text* t = MakeText(c.text, {400, 100}, c.alignment);
        EXPECT_NEAR(Caret(*t, c.index).x, c.x, 1e-3);
        t->gameObject().SetActive(false);
    }
}

TEST_F(TextPlacementTest, TheCaretSitsOnTheLineOfItsCharacters) {
    const Text* empty = MakeText("", {400, 100}, TextAnchor::MiddleCenter);
    // The engine's line of 20: 24 high, centred in 100, its baseline 0.2 × 20 above its bottom.
    EXPECT_NEAR(Caret(*empty, 0).baseline, -8, 1e-3);
    EXPECT_FLOAT_EQ(Caret(*empty, 0).size, 20);
    empty->gameObject().SetActive(false);

    const Text* two = MakeText("ab\n", {400, 100}, TextAnchor::UpperLeft);
    const float first = TextPlacement::Baseline(two->LayoutGlyphs()[1]);
    EXPECT_NEAR(Caret(*two, 2).baseline, first, 1e-3);
    // After the line break: the start of the next line.
    const CaretSpot next = Caret(*two, 3);
    EXPECT_NEAR(next.baseline, first - 24, 1e-3);
    EXPECT_NEAR(next.x, -200, 1e-3);
}

} // namespace
