#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The engine's log. Info and warning lines go out only while the log is enabled; errors always
// reach standard error. Front ends may add a sink (the driver's `log on` echoes every line).
// Lines may come from any thread (an embedded service's workers log too): they go out one at a
// time, so a sink sees them in some order and never two at once.
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // One extra receiver of every line (enabled or not); an empty sink removes it.
    static void SetSink(Sink sink);
    // Whether info lines go to standard error as well (off by default; errors always do).
    static void SetEcho(bool echo);
};

} // namespace platform
