// A script for the headless driver through what reads it without a game: each line split into
// words as the driver splits it, number words through the driver's float formatting (the text it
// prints must read back as the same number), and every `expect WHAT... ~ "REGEX"` compiled and
// searched within its match limits, against the WHAT's words (a value the script controls) and
// against the whole script (any bytes, invalid UTF-8 among them). No game is booted, so this
// runs millions of inputs; driver_script runs scripts against the game, slowly.
#include "FuzzSupport.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/headless/Pattern.h"
#include "app/headless/Script.h"

namespace {

// A word that reads wholly as a number must print back as that number.
void CheckNumber(const std::string& word) {
    float f = 0;
    const auto [fend, fec] = std::from_chars(word.data(), word.data() + word.size(), f);
    if (fec == std::errc() && fend == word.data() + word.size() && std::isfinite(f)) {
        const std::string text = headless::FormatFloat(f);
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (back != f) std::abort();
    }
    double d = 0;
    const auto [dend, dec] = std::from_chars(word.data(), word.data() + word.size(), d);
    if (dec == std::errc() && dend == word.data() + word.size() && std::isfinite(d)) {
        const std::string text = headless::FormatDouble(d);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (back != d) std::abort();
    }
}

// The driver's reading of `expect WHAT... ~ "REGEX"`: an unquoted ~ just before the last word.
void CheckExpect(const std::vector<headless::Word>& words, std::string_view script) {
    if (words.size() < 4 || words[0].text != "expect") return;
    const size_t last = words.size() - 1;
    if (words[last - 1].text != "~" || words[last - 1].quoted) return;
    std::string error;
    const auto pattern = headless::Pattern::Compile(words[last].text, error);
    if (!pattern) {
        if (error.empty()) std::abort(); // a refusal says why
        return;
    }
    std::string what;
    for (size_t i = 1; i + 1 < last; ++i) what += (i > 1 ? " " : "") + words[i].text;
    // A limit reached is the driver's error answer, not a fault.
    for (const std::string_view subject : {std::string_view(what), script}) {
        error.clear();
        if (!pattern->Search(subject, error) && error.empty()) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view script = fuzz::Bytes(bytes, size);
    std::istringstream lines{std::string(script)};
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        const auto words = headless::SplitLine(line, error);
        if (!words) {
            if (error.empty()) std::abort();
            break; // the driver stops at a line it cannot split
        }
        for (const headless::Word& w : *words) CheckNumber(w.text);
        CheckExpect(*words, script);
    }
    return 0;
}
