#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    float size = 14;
    std::optional<Color> color; // none: the text widget's colour
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// The markup of text widgets: <b>…</b>, <i>…</i>, <size=N>…</size> and
// <color=NAME|RRGGBB|RRGGBBAA|#RRGGBB|#RRGGBBAA>…</color>, nested in any order. A closing tag
// ends the innermost open tag of its kind; a tag left open lasts to the end of the text;
// anything else between angle brackets (an unknown tag, a bad value, a closing tag with nothing
// open) is shown as it is written.
class RichText {
public:
    // The styled runs of `text`, adjacent runs of the same style joined. With `markup` false
    // the whole text is one run.
    static std::vector<TextRun> Parse(std::string_view text, float baseSize, bool markup = true, bool bold = false,
                                      bool italic = false);
    // The text a reader sees, without the tags.
    static std::string StripTags(std::string_view text);
    // A colour by name (black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue,
    // lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow) or
    // by hex digits with or without '#'.
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace platform
