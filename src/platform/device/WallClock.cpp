#include "platform/device/WallClock.h"

#include "platform/log/Log.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

namespace platform {
namespace {

// The number in text[from, from + count), digits only.
std::optional<int> Digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

WallClock::WallClock(double startSeconds) : now_(0) { Set(startSeconds); }

void WallClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("wall clock: ignoring a step of " + std::to_string(seconds) + " s");
        return;
    }
    now_ += seconds;
}

void WallClock::Set(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("wall clock: ignoring a time of " + std::to_string(seconds) + " s");
        return;
    }
    now_ = seconds;
}

std::optional<double> WallClock::Parse(std::string_view text) {
    // 0123456789012345678
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    if (*year < 1 || !date.ok()) return std::nullopt;
    const auto days = sys_days(date).time_since_epoch().count();
    return static_cast<double>(days) * 86400.0 + *hour * 3600.0 + *minute * 60.0 + *second;
}

double WallClock::SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    const long offset = ::localtime_r(&t, &local) != nullptr ? local.tm_gmtoff : 0;
    const double utc = std::chrono::duration<double>(now.time_since_epoch()).count();
    return utc + static_cast<double>(offset);
}

} // namespace platform
