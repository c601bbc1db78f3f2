#include "platform/log/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {
// Lines may come from any thread (the embedded service logs from its workers): one line at a
// time reaches the sink and standard error. Recursive, so a sink that logs does not deadlock.
struct LogState {
    std::atomic<bool> enabled = true;
    std::atomic<bool> echo = false;
    std::recursive_mutex mutex;
    Log::Sink sink;
};
LogState& State() {
    static LogState state;
    return state;
}
void Write(Log::Level level, std::string_view line) {
    LogState& s = State();
    if (level != Log::Level::Error && !s.enabled) return;
    const std::lock_guard lock(s.mutex);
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
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}
void Log::SetEcho(bool echo) { State().echo = echo; }

} // namespace platform
