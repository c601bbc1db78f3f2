#include "support/LogCatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using platform::Log;
using testing_support::LogCatcher;
using Lines = std::vector<std::string>;

namespace {

TEST(LogCatcherTest, KeepsEachLineWithItsLevel) {
    LogCatcher log;
    Log::Info("loading scene \"Menu\"");
    Log::Error("no scene named \"Scene9\"");
    Log::Warning("clip \"Shot\" is silent");
    Log::Error("scene \"Menu\": bad \"cellSize\"");

    EXPECT_EQ(log.lines(), (Lines{"loading scene \"Menu\"", "no scene named \"Scene9\"", "clip \"Shot\" is silent",
                                  "scene \"Menu\": bad \"cellSize\""}));
    EXPECT_EQ(log.levels(),
              (std::vector<Log::Level>{Log::Level::Info, Log::Level::Error, Log::Level::Warning, Log::Level::Error}));
    EXPECT_EQ(log.errors(), (Lines{"no scene named \"Scene9\"", "scene \"Menu\": bad \"cellSize\""}));
    EXPECT_EQ(log.Count(Log::Level::Error), 2u);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
    EXPECT_EQ(log.ErrorText(), "no scene named \"Scene9\"\nscene \"Menu\": bad \"cellSize\"\n");

    // Every part must be on one line; the parts of two lines do not add up.
    EXPECT_TRUE(log.Has("Menu", "loading"));
    EXPECT_TRUE(log.HasError("Menu", std::string("cellSize")));
    EXPECT_FALSE(log.HasError("loading"));
    EXPECT_FALSE(log.Has("Scene9", "cellSize"));

    log.Clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(log.Count(Log::Level::Info), 0u);
}

TEST(LogCatcherTest, AnInnerCatcherHandsTheLogBackWhenItGoes) {
    LogCatcher outer;
    Log::Error("first");
    {
        LogCatcher inner;
        Log::Error("second");
        EXPECT_EQ(inner.errors(), Lines{"second"});
    }
    // Left early, as a failed assertion leaves a test: the log still comes back.
    try {
        LogCatcher early;
        Log::Error("third");
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    Log::Error("fourth");
    EXPECT_EQ(outer.errors(), (Lines{"first", "fourth"}));
}

} // namespace
