#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace headless {

// A regular expression of a script's `expect ... ~`, ECMAScript-style (lookahead and lookbehind,
// \uhhhh, [^] for any character, $ only at the very end), matched on the heap within fixed
// limits so that no pattern or value can overflow the stack or run for long.
class Pattern {
public:
    // The limits a match runs within; reaching one is an error, not a failed match.
    static constexpr unsigned kMatchLimit = 10'000'000; // steps of the matcher
    static constexpr unsigned kDepthLimit = 1'000'000;  // nested backtracking points
    static constexpr unsigned kHeapLimitKiB = 64 * 1024;
    static constexpr size_t kJitStackBytes = 8 * 1024 * 1024;

    // Compiles `text`; nothing, with `error` saying what and where, when it is not a pattern.
    static std::optional<Pattern> Compile(const std::string& text, std::string& error);

    // Whether it matches somewhere in `subject`; nothing, with `error` set, when a limit was
    // reached first.
    std::optional<bool> Search(std::string_view subject, std::string& error) const;

private:
    struct Compiled;
    explicit Pattern(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}

    std::shared_ptr<const Compiled> compiled_;
};

} // namespace headless
