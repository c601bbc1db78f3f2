#include "platform/ui/Text.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using ui_testing::UIFixture;

namespace {

Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1};
}

TextRun Styled(std::string text, float size, std::optional<Color> color = std::nullopt, bool bold = false) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    r.color = color;
    r.bold = bold;
    return r;
}

TEST(RichTextTest, ParsesTagsIntoStyledRuns) {
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    };
    const std::vector<Case> cases = {
        {"plain", {Styled("plain", 20)}},
        {"", {}},
        // The HUD's ammunition: loaded count, then the clip.
        {"<size=26><color=yellow>30</color></size><size=22><color=ffffff>/90</color></size>",
         {Styled("30", 26, Hex(0xffff00)), Styled("/90", 22, Hex(0xffffff))}},
        {"a<b>b<color=#ff0000>c</color></b>d",
         {Styled("a", 20), Styled("b", 20, {}, true), Styled("c", 20, Hex(0xff0000), true), Styled("d", 20)}},
        {"<color=red><size=10>x</color>y</size>z", {Styled("x", 10, Hex(0xff0000)), Styled("y", 10), Styled("z", 20)}},
        {"<color=#00ff0080>half</color>", {Styled("half", 20, Color{0, 1, 0, 128.0f / 255})}},
        {"<size=12>open to the end", {Styled("open to the end", 12)}},
        {"<b></b>", {}},
        // Not markup: shown as written.
        {"1 < 2 > 0", {Styled("1 < 2 > 0", 20)}},
        {"<size=big>x</size>", {Styled("<size=big>x</size>", 20)}},
        {"<color=nocolour>x", {Styled("<color=nocolour>x", 20)}},
        {"</b>x", {Styled("</b>x", 20)}},
        {"<u>x</u>", {Styled("<u>x</u>", 20)}},
        {"<<b>x</b>", {Styled("<", 20), Styled("x", 20, {}, true)}},
        {"a<b", {Styled("a<b", 20)}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, 20), c.runs) << c.text;
    EXPECT_EQ(RichText::Parse("<b>x</b>", 20, false), std::vector<TextRun>{Styled("<b>x</b>", 20)});
    EXPECT_EQ(RichText::StripTags("<size=26><color=yellow>30</color></size>/90"), "30/90");
}

TEST(RichTextTest, ColoursByNameAndDigits) {
    EXPECT_EQ(RichText::ParseColor("yellow"), Hex(0xffff00));
    EXPECT_EQ(RichText::ParseColor("White"), Hex(0xffffff));
    EXPECT_EQ(RichText::ParseColor("ffffff"), Hex(0xffffff));
    EXPECT_EQ(RichText::ParseColor("#0000FF"), Hex(0x0000ff));
    EXPECT_EQ(RichText::ParseColor("\"#f00\""), Hex(0xff0000));
    EXPECT_EQ(RichText::ParseColor("fff"), std::nullopt); // short hex needs '#'
    EXPECT_EQ(RichText::ParseColor("#12345"), std::nullopt);
    EXPECT_EQ(RichText::ParseColor(""), std::nullopt);
}

using TextLayoutTest = UIFixture;

TEST_F(TextLayoutTest, PreferredSizesFromTheMetrics) {
    RectTransform* rt = Widget("Label", nullptr, {}, {1000, 500});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->fontSize = 20;
    struct Case {
        std::string text;
        float width, height;
    };
    const std::vector<Case> cases = {
        {"abc", 3 * 11.0f, 24},
        {"中文", 40, 24},
        {"ab中", 22 + 20, 24},
        {"abcd\nab", 44, 48},
        {"<size=26><color=yellow>30</color></size><size=22><color=ffffff>/90</color></size>",
         2 * 0.55f * 26 + 3 * 0.55f * 22, 1.2f * 26},
        {"", 0, 24},
    };
    for (const Case& c : cases) {
        text->text = c.text;
        EXPECT_NEAR(text->preferredWidth(), c.width, 1e-3) << c.text;
        EXPECT_NEAR(text->preferredHeight(), c.height, 1e-3) << c.text;
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenWideCharactersAndTruncates) {
    RectTransform* rt = Widget("Label", nullptr, {}, {60, 100});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->fontSize = 20; // 11 units a Latin character, 20 a CJK one, lines 24 high
    auto lineCount = [&] {
        std::vector<float> tops;
        for (const TextGlyph& g : text->LayoutGlyphs()) {
            if (tops.empty() || std::fabs(tops.back() - g.box.yMax()) > 1e-3f) tops.push_back(g.box.yMax());
        }
        return tops.size();
    };
    text->text = "aaa bbb ccc"; // "aaa " fits 60, "aaa bbb" does not
    EXPECT_EQ(lineCount(), 3u);
    EXPECT_NEAR(text->preferredHeight(), 72, 1e-3);
    text->text = "中文中文中文"; // three a line
    EXPECT_EQ(lineCount(), 2u);
    text->text = "abcdefghij"; // one long word breaks where it must
    EXPECT_EQ(lineCount(), 2u);
    text->text = "a\nb\nc\nd\ne"; // five lines of 24 in 100: the fifth is cut
    EXPECT_EQ(lineCount(), 4u);
    text->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_EQ(lineCount(), 5u);
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    text->text = "aaa bbb ccc";
    EXPECT_EQ(lineCount(), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLinesInTheRectangle) {
    RectTransform* rt = Widget("Label", nullptr, {}, {100, 100}); // local rect -50..50
    auto* text = rt->gameObject().AddComponent<Text>();
    text->fontSize = 20;
    text->text = "ab"; // 22 wide, 24 high
    struct Case {
        TextAnchor anchor;
        float left, top;
    };
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, -50, 50},  {TextAnchor::UpperRight, 28, 50},  {TextAnchor::MiddleCenter, -11, 12},
        {TextAnchor::LowerLeft, -50, -26}, {TextAnchor::LowerRight, 28, -26},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        auto glyphs = text->LayoutGlyphs();
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_NEAR(glyphs[0].box.xMin(), c.left, 1e-3) << static_cast<int>(c.anchor);
        // A glyph's cell spans its line: from 0.2 × size below the baseline to size above it.
        EXPECT_NEAR(glyphs[0].box.yMax(), c.top, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(glyphs[0].box.height, 24, 1e-3);
    }
}

TEST_F(TextLayoutTest, FittingSizesTheWidgetInTheLayoutPass) {
    RectTransform* rt = Widget("Tip", nullptr, {}, {10, 10});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->fontSize = 20;
    text->text = "hello";
    text->horizontalFit = Text::FitMode::PreferredSize;
    text->verticalFit = Text::FitMode::PreferredSize;
    Step();
    EXPECT_NEAR(rt->rect().width, 55, 1e-3);
    EXPECT_NEAR(rt->rect().height, 24, 1e-3);
    // Switched off, the width stays what code sets.
    text->horizontalFit = Text::FitMode::Unconstrained;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 40);
    Step();
    EXPECT_NEAR(rt->rect().width, 40, 1e-3);
    EXPECT_NEAR(rt->rect().height, 48, 1e-3); // now wrapped over two lines
}

// Colours the top and bottom of each character, as a gradient effect of the game would.
struct TwoColour : BaseMeshEffect {
    void ModifyMesh(std::vector<UIVertex>& v) override {
        for (size_t i = 0; i + 5 < v.size(); i += 6) {
            for (size_t k : {0u, 1u, 5u}) v[i + k].color = {255, 0, 0, 255};
            for (size_t k : {2u, 3u, 4u}) v[i + k].color = {0, 255, 0, 255};
        }
    }
};

TEST_F(TextLayoutTest, MeshHasSixVerticesPerGlyphAndEffectsChangeIt) {
    RectTransform* rt = Widget("Label", nullptr, {}, {300, 50});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->text = "<color=red>ab</color> c";
    std::vector<UIVertex> mesh;
    text->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 18u); // the space has no quad
    EXPECT_EQ(mesh[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh[12].color, Color32::From(text->color));
    // Top vertices are 0, 1 and 5 of each quad.
    EXPECT_GT(mesh[0].position.y, mesh[2].position.y);
    EXPECT_EQ(mesh[0].position, mesh[5].position);

    auto* gradient = rt->gameObject().AddComponent<TwoColour>();
    text->BuildMesh(mesh);
    EXPECT_EQ(mesh[1].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh[3].color, (Color32{0, 255, 0, 255}));
    gradient->SetEnabled(false);

    auto* shadow = rt->gameObject().AddComponent<Shadow>();
    shadow->effectColor = {0, 0, 0, 0.5f};
    text->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 36u);
    EXPECT_NEAR(mesh[0].position.x - mesh[18].position.x, 1, 1e-4); // moved by (1, -1), drawn first
    EXPECT_EQ(mesh[0].color.a, 128);
    shadow->SetEnabled(false);
    rt->gameObject().AddComponent<Outline>();
    text->BuildMesh(mesh);
    EXPECT_EQ(mesh.size(), 18u * 5);
}

} // namespace
