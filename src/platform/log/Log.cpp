#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
struct LogState {
    bool enabled = true;
    bool echo = false;
    Log::Sink sink;
    std::recursive_mutex mutex; // recursive: a sink may log
};
LogState& State() {
    static LogState state;
    return state;
}
void Write(Log::Level level, std::string_view line) {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    if (level != Log::Level::Error && !s.enabled) return;
    if (s.sink) s.sink(level, line);
    if (level == Log::Level::Error || s.echo) {
        std::fprintf(stderr, "%s%.*s\n", level == Log::Level::Error ? "error: " : "", static_cast<int>(line.size()),
                     line.data());
    }
}
} // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetSink(Sink sink) {
    const std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}
void Log::SetEcho(bool echo) { State().echo = echo; }

} // namespace platform
