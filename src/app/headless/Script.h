#pragma once

#include <optional>
#include <string>
#include <vector>

namespace headless {

// One word of a script line; `quoted` when it was written in double quotes.
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a script line into words: blanks separate words, "#" outside quotes starts a comment,
// a double-quoted word may hold blanks, and inside quotes \" is a quote and \\ a backslash (any
// other backslash stands for itself). Returns nothing and sets `error` for an unclosed quote.
std::optional<std::vector<Word>> SplitLine(const std::string& line, std::string& error);

// The shortest text that reads back as the same float ("0.3", "14", "0.05").
std::string FormatFloat(float value);
std::string FormatDouble(double value);

} // namespace headless
