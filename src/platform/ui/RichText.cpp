#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool IsHex(std::string_view s) {
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return !s.empty();
}

struct OpenTag {
    enum class Kind { Bold, Italic, Size, Color } kind;
    float size = 0;
    Color color;
};

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float out = 0;
    const char* end = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), end, out);
    if (ec != std::errc() || p != end || !(out > 0) || !std::isfinite(out)) return std::nullopt;
    return out;
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    std::string_view v = Unquote(value);
    const bool hash = !v.empty() && v.front() == '#';
    std::string_view digits = hash ? v.substr(1) : v;
    if (IsHex(digits) &&
        (digits.size() == 6 || digits.size() == 8 || (hash && (digits.size() == 3 || digits.size() == 4)))) {
        std::string d(digits);
        if (d.size() <= 4) {
            std::string wide;
            for (char c : d) wide.append(2, c);
            d = wide;
        }
        auto ch = [&](size_t i) { return static_cast<float>(std::stoi(d.substr(i, 2), nullptr, 16)) / 255.0f; };
        return Color{ch(0), ch(2), ch(4), d.size() == 8 ? ch(6) : 1.0f};
    }
    if (hash) return std::nullopt;
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
        {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
        {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
        {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
    };
    const std::string name = Lower(v);
    for (const Named& n : kNames) {
        if (name == n.name) {
            return Color{static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
                         static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f, static_cast<float>(n.rgb & 0xff) / 255.0f,
                         1};
        }
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, float baseSize, bool markup, bool bold, bool italic) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    std::string pending;

    auto style = [&] {
        TextRun r;
        r.size = baseSize;
        r.bold = bold;
        r.italic = italic;
        for (const OpenTag& t : open) {
            switch (t.kind) {
            case OpenTag::Kind::Bold:
                r.bold = true;
                break;
            case OpenTag::Kind::Italic:
                r.italic = true;
                break;
            case OpenTag::Kind::Size:
                r.size = t.size;
                break;
            case OpenTag::Kind::Color:
                r.color = t.color;
                break;
            }
        }
        return r;
    };
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun r = style();
        r.text = std::move(pending);
        pending.clear();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.size == r.size && last.color == r.color && last.bold == r.bold && last.italic == r.italic) {
                last.text += r.text;
                return;
            }
        }
        runs.push_back(std::move(r));
    };
    // Applies one tag (the text between the brackets); false when it is not markup.
    auto apply = [&](std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') {
            const std::string name = Lower(tag.substr(1));
            OpenTag::Kind kind;
            if (name == "b")
                kind = OpenTag::Kind::Bold;
            else if (name == "i")
                kind = OpenTag::Kind::Italic;
            else if (name == "size")
                kind = OpenTag::Kind::Size;
            else if (name == "color")
                kind = OpenTag::Kind::Color;
            else
                return false;
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->kind == kind) {
                    flush();
                    open.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        }
        const size_t eq = tag.find('=');
        const std::string name = Lower(tag.substr(0, eq));
        if (eq == std::string_view::npos) {
            if (name == "b") {
                flush();
                open.push_back({OpenTag::Kind::Bold, 0, {}});
                return true;
            }
            if (name == "i") {
                flush();
                open.push_back({OpenTag::Kind::Italic, 0, {}});
                return true;
            }
            return false;
        }
        const std::string_view value = tag.substr(eq + 1);
        if (name == "size") {
            auto s = ParseSize(value);
            if (!s) return false;
            flush();
            open.push_back({OpenTag::Kind::Size, *s, {}});
            return true;
        }
        if (name == "color") {
            auto c = ParseColor(value);
            if (!c) return false;
            flush();
            open.push_back({OpenTag::Kind::Color, 0, *c});
            return true;
        }
        return false;
    };

    size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text, 1)) out += r.text;
    return out;
}

} // namespace platform
