#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace testing_support {

// Catches the log's lines, each with its level, while it lives. It takes the log's sink in its
// constructor and, when gone, hands it back to the catcher it took it from (or leaves none), so
// an assertion that leaves the scope early never leaves the sink on a dead object.
class LogCatcher {
public:
    using Level = platform::Log::Level;

    LogCatcher() : previous_(current_) {
        current_ = this;
        Install(this);
    }
    ~LogCatcher() {
        current_ = previous_;
        Install(previous_);
    }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    // Every line caught, in order, and the level of each.
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<Level>& levels() const { return levels_; }
    // The error lines alone, in order.
    const std::vector<std::string>& errors() const { return errors_; }
    std::size_t Count(Level level) const { return static_cast<std::size_t>(std::ranges::count(levels_, level)); }

    // Whether one line (one error line) holds every one of `parts`.
    template <class... Parts>
    bool Has(const Parts&... parts) const {
        return Holds(lines_, {parts...});
    }
    template <class... Parts>
    bool HasError(const Parts&... parts) const {
        return Holds(errors_, {parts...});
    }

    // The error lines, one a line, to explain a failed check.
    std::string ErrorText() const {
        std::string out;
        for (const std::string& e : errors_) out += e + "\n";
        return out;
    }

    void Clear() {
        lines_.clear();
        levels_.clear();
        errors_.clear();
    }

private:
    static void Install(LogCatcher* catcher) {
        if (catcher == nullptr) {
            platform::Log::SetSink({});
            return;
        }
        platform::Log::SetSink([catcher](Level level, std::string_view line) {
            catcher->lines_.emplace_back(line);
            catcher->levels_.push_back(level);
            if (level == Level::Error) catcher->errors_.emplace_back(line);
        });
    }
    static bool Holds(const std::vector<std::string>& lines, std::initializer_list<std::string_view> parts) {
        return std::ranges::any_of(lines, [&](const std::string& line) {
            return std::ranges::all_of(parts, [&](std::string_view p) { return line.find(p) != std::string::npos; });
        });
    }

    // The catcher whose sink the log holds; a newer one takes over and hands back when it goes.
    static inline LogCatcher* current_ = nullptr;
    LogCatcher* previous_;
    std::vector<std::string> lines_;
    std::vector<Level> levels_;
    std::vector<std::string> errors_;
};

} // namespace testing_support
