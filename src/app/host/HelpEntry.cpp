#include "app/host/HelpEntry.h"

#include <algorithm>

namespace host {

std::string FormatHelp(std::span<const HelpEntry> entries) {
    constexpr size_t kColumn = 34; // where the meanings start
    constexpr size_t kWidth = 110; // where they wrap
    const std::string indent(kColumn, ' ');
    std::string out;
    for (const HelpEntry& e : entries) {
        std::string line = "  " + std::string(e.name);
        if (!e.value.empty()) line += " " + std::string(e.value);
        if (line.size() + 1 < kColumn) {
            line.resize(kColumn, ' ');
        } else {
            out += line + "\n";
            line = indent;
        }
        // The meaning, word by word, wrapped under its column.
        std::string_view rest = e.meaning;
        bool first = true;
        while (!rest.empty()) {
            const size_t end = rest.find(' ');
            const std::string_view word = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (!first && line.size() + 1 + word.size() > kWidth) {
                out += line + "\n";
                line = indent;
                first = true;
            }
            line += (first ? "" : " ") + std::string(word);
            first = false;
        }
        out += line + "\n";
    }
    return out;
}

const HelpEntry* FindEntry(std::span<const HelpEntry> entries, std::string_view name) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const HelpEntry& o) { return o.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

} // namespace host
