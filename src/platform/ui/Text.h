#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"

namespace platform {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The names of TextAnchor values in data.
inline const std::initializer_list<std::pair<std::string_view, TextAnchor>> kTextAnchorNames = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// One laid-out character of a text widget, in the widget's units.
struct TextGlyph {
    char32_t character = 0;
    Rect box;       // the character's cell: its advance wide, from 0.2 × size below the baseline to size above
    float size = 0; // font size
    bool bold = false;
    bool italic = false;
    Color color; // the run's colour, or the widget's
};

// A text widget with the markup of RichText. The engine lays text out with fixed metrics so that
// sizes are the same with and without a window: a character is 0.55 × its size wide (1.0 × for
// CJK and other full-width characters), a line is 1.2 × its largest size high (times
// lineSpacing). Lines wrap at spaces, and between full-width characters, when
// horizontalOverflow is Wrap; with verticalOverflow Truncate the lines below the rectangle are
// not shown. The renderer draws each glyph of LayoutGlyphs() in its box with its font; the
// triangles (BuildMesh) hold one quad, six vertices, per visible glyph, in the same order (mesh
// effects such as Shadow put their copies first, so quad j shows glyph j mod the glyph count).
//
// horizontalFit / verticalFit PreferredSize make the layout pass size the widget to its
// preferred width / height (anchors kept), as a content size fitter would.
//
// Data: Graphic's, "text", "font", "fontSize", "fontStyle" ("Normal" | "Bold" | "Italic" |
// "BoldAndItalic"), "alignment" (a TextAnchor name), "supportRichText", "horizontalOverflow"
// ("Wrap" | "Overflow"), "verticalOverflow" ("Truncate" | "Overflow"), "lineSpacing",
// "horizontalFit" / "verticalFit" ("Unconstrained" | "PreferredSize").
class Text : public Graphic, public ILayoutSelfController, public ILayoutElement, public ILayoutWatched {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };
    enum class FitMode { Unconstrained, PreferredSize };

    std::string text;
    std::string font = "Default"; // the renderer's font name
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // --- metrics
    static bool IsFullWidth(char32_t c);
    static float Advance(char32_t c, float size);

    // --- layout
    std::vector<TextRun> runs() const;
    // The width of the longest line, without wrapping.
    float preferredWidth() const override;
    // The height of all lines, wrapped at the current width when wrapping.
    float preferredHeight() const override;
    // The visible glyphs (spaces take room but have none), placed in the rectangle.
    std::vector<TextGlyph> LayoutGlyphs() const;

    void ApplySelfLayout() override;
    // A fitted text's string, font or wrapping differs from what it was last fitted to.
    bool LayoutInputsChanged() const override;
    void Load(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnPopulateMesh(std::vector<UIVertex>& out) const override;

private:
    struct Line;
    std::vector<Line> BuildLines(float wrapWidth) const;

    // What the last fitting went by.
    struct FitInputs {
        std::string text, font;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        bool supportRichText = true;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        float lineSpacing = 1;
        FitMode horizontalFit = FitMode::Unconstrained, verticalFit = FitMode::Unconstrained;
        float width = 0;
    };
    FitInputs fitted_;
    LayoutWatch watch_;
};

} // namespace platform
