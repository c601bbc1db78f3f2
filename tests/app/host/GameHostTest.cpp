#include "app/host/GameHost.h"

#include "support/LogCatcher.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

#include <gtest/gtest.h>

using testing_support::HostOptionsFor;
using testing_support::LogCatcher;
using testing_support::TempFolder;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// A second copy of the game on the same player folder is told, and plays on with its preferences
// in memory, so that neither waits on the other's writes and the first's progress stays whole.
TEST(GameHostTest, ASecondCopyOnThePlayerFolderKeepsItsProgressInMemoryAndSaysSo) {
    TempFolder home;
    host::GameHost first(HostOptionsFor(home.root()));
    first.store().SetInt("first", 1);
    {
        LogCatcher log;
        host::GameHost second(HostOptionsFor(home.root()));
        EXPECT_TRUE(log.HasError(home.root().string(), "another copy of the game", "memory")) << log.ErrorText();
        EXPECT_FALSE(second.store().HasKey("first"));
        second.store().SetInt("second", 2);
        EXPECT_EQ(second.store().GetInt("second"), 2);
    }
    EXPECT_EQ(first.store().GetInt("first"), 1);
    EXPECT_FALSE(first.store().HasKey("second"));
}

TEST(GameHostTest, StartingRemovesWhatCutShortWritesLeftInThePlayerFolder) {
    TempFolder home;
    WriteBytes(home / "notifications.json.tmp-999999-0", "{\"half");
    LogCatcher log;
    const host::GameHost host(HostOptionsFor(home.root()));
    EXPECT_FALSE(fs::exists(home / "notifications.json.tmp-999999-0"));
    EXPECT_TRUE(log.Has("notifications.json.tmp-999999-0", "cut short"));
}
