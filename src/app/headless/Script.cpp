/*
 * Splits script lines into words and turns floating-point numbers into text. SplitLine walks the
 * line with a single index, which ReadQuoted moves past each closing quote, so plain and quoted
 * parts join into one word.
 */
#include "app/headless/Script.h"

#include <charconv>
#include <cmath>

namespace headless {

namespace {
// Reads a quoted part starting after its opening quote; false when it is not closed.
bool ReadQuoted(const std::string& line, size_t& i, std::string& out) {
    while (i < line.size()) {
        const char d = line[i];
        // A backslash before any other character, or at the end of the line, falls through and is
        // kept.
        if (d == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            out += line[i + 1];
            i += 2;
            continue;
        }
        ++i;
        if (d == '"') return true;
        out += d;
    }
    return false;
}
} // namespace

std::optional<std::vector<Word>> SplitLine(const std::string& line, std::string& error) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so a#b stays one word.
        if (c == '#') break;
        Word w;
        // A word is plain characters and quoted parts ("@\"2-1\"" is @ then a quoted text).
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                // Marks the whole word even if only part was quoted; "" still yields a word, with
                // empty text.
                w.quoted = true;
                ++i;
                if (!ReadQuoted(line, i, w.text)) {
                    error = "unclosed quote";
                    return std::nullopt;
                }
                continue;
            }
            w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

// Kept apart from FormatDouble because widening changes the shortest form: 0.1f prints as 0.1 here
// but as 0.10000000149011612 once converted to double.
std::string FormatFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

std::string FormatDouble(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

} // namespace headless
