#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The device's local wall clock as the game sees it: seconds since the Unix epoch in local time
// (a local time written as if it were UTC). Injected, so that tests and headless runs set the
// date; the front end advances it with each frame's unscaled delta so it runs with game time.
class WallClock {
public:
    explicit WallClock(double startSeconds);

    double Now() const { return now_; }
    // Moves the clock on. A step that is negative or not a finite number is logged and ignored:
    // the clock never runs backwards except through Set.
    void Advance(double seconds);
    // A value that is not a finite number is logged and ignored.
    void Set(double seconds);

    // "YYYY-MM-DDTHH:MM:SS" to seconds (the fields taken as UTC); nullopt for text of another shape
    // or a date or time that does not exist (month 13, 31 April, 29 February 2023, hour 24...).
    static std::optional<double> Parse(std::string_view text);
    // The machine's local time now: UTC now plus the local offset from UTC.
    static double SystemNow();

private:
    double now_;
};

} // namespace platform
