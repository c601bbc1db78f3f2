// The log takes lines from several threads at once (an embedded service's workers log while the
// game does): the sink gets every line whole, one at a time.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/LogCatcher.h"

TEST(LogTest, LinesFromManyThreadsAllArriveWhole) {
    constexpr int kThreads = 4, kLines = 2000;
    std::vector<std::string> lines;
    {
        testing_support::LogCatcher log;
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) platform::Log::Info("worker " + std::to_string(t) + " line");
            });
        for (int i = 0; i < kLines; ++i) platform::Log::Warning("main line");
        for (auto& w : workers) w.join();
        lines = log.lines();
    }
    ASSERT_EQ(lines.size(), static_cast<size_t>((kThreads + 1) * kLines));
    for (const std::string& line : lines) EXPECT_TRUE(line == "main line" || line.ends_with(" line")) << line;
}
