#include "platform/device/WallClock.h"

#include "support/LogCatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using platform::WallClock;
using testing_support::LogCatcher;

TEST(WallClockTest, ParseAcceptsRealDatesAndTimes) {
    const std::pair<const char*, double> cases[] = {
        {"1970-01-01T00:00:00", 0},
        {"1970-01-01T00:00:01", 1},
        {"2000-01-01T00:00:00", 946684800},
        {"2000-02-29T00:00:00", 951782400}, // divisible by 400: a leap year
        {"2024-02-29T23:59:59", 1709251199},
        {"2023-12-31T23:59:59", 1704067199},
        {"2038-01-19T03:14:08", 2147483648}, // past 32-bit seconds
        {"1969-12-31T23:59:59", -1},
        {"9999-12-31T23:59:59", 253402300799},
        {"0001-01-01T00:00:00", -62135596800},
    };
    for (const auto& [text, seconds] : cases) {
        const auto parsed = WallClock::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, seconds) << text;
    }
}

TEST(WallClockTest, ParseRefusesWhatIsNotADateAndTime) {
    const char* cases[] = {
        "",
        "2024-01-01",
        "2024-01-01 12:00:00", // space for T
        "2024-01-01t12:00:00",
        "2024/01/01T12:00:00",
        "2024-01-01T12:00:00Z", // trailing text
        "2024-01-01T12:00:0",
        "2024-1-01T12:00:00",
        "+024-01-01T12:00:00",
        "2024-01-01T-1:00:00",
        "2024-0a-01T12:00:00",
        "0000-01-01T00:00:00",
        "2024-00-01T00:00:00",
        "2024-13-01T00:00:00",
        "2024-01-00T00:00:00",
        "2024-01-32T00:00:00",
        "2024-04-31T00:00:00",
        "2023-02-29T00:00:00", // not a leap year
        "1900-02-29T00:00:00", // divisible by 100 only
        "2024-01-01T24:00:00",
        "2024-01-01T12:60:00",
        "2024-01-01T12:00:60",
        "2024-01-01T12:00:00\n",
    };
    for (const char* text : cases) EXPECT_FALSE(WallClock::Parse(text).has_value()) << "'" << text << "'";
}

TEST(WallClockTest, AdvanceAndSetMoveTheClock) {
    WallClock clock(1000.0);
    EXPECT_EQ(clock.Now(), 1000.0);
    for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60.0);
    EXPECT_NEAR(clock.Now(), 1001.0, 1e-9);
    clock.Advance(0);
    EXPECT_NEAR(clock.Now(), 1001.0, 1e-9);
    clock.Set(5.5);
    EXPECT_EQ(clock.Now(), 5.5);
    clock.Set(-3600);
    EXPECT_EQ(clock.Now(), -3600);
}

TEST(WallClockTest, StepsThatWouldBreakTheClockAreIgnored) {
    WallClock clock(100.0);
    LogCatcher log;
    const double bad[] = {-1.0, std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const double step : bad) clock.Advance(step);
    EXPECT_EQ(clock.Now(), 100.0);
    clock.Set(std::nan(""));
    clock.Set(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.Now(), 100.0);
    EXPECT_EQ(log.errors().size(), 6u);
}

TEST(WallClockTest, SystemNowIsUtcNowWithinTheWorldsOffsets) {
    const double utc = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double local = WallClock::SystemNow();
    // Offsets run from UTC-12 to UTC+14; the margin covers the time between the two readings.
    EXPECT_GE(local, utc - 12 * 3600.0 - 60);
    EXPECT_LE(local, utc + 14 * 3600.0 + 60);
}

TEST(WallClockTest, SystemNowFollowsTheLocalTimeZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TZ", "UTC-9", 1); // POSIX spelling of nine hours east of UTC
    ::tzset();
    const double utc = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double local = WallClock::SystemNow();
    if (old != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    EXPECT_NEAR(local - utc, 9 * 3600.0, 60);
}
