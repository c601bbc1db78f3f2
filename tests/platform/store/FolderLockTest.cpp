#include "platform/store/FolderLock.h"
#include "platform/store/SafeFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using platform::FolderLock;
using platform::SafeFile;
using testing_support::TempFolder;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

TEST(FolderLockTest, OneHolderAtATimeAndTheOthersAreToldWho) {
    TempFolder folder;
    {
        const FolderLock first(folder.root(), "instance.lock");
        ASSERT_TRUE(first.held()) << first.reason();
        // A second open of the lock file is refused as another process would be.
        const FolderLock second(folder.root(), "instance.lock");
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_EQ(second.reason(), "process " + std::to_string(::getpid()) + " holds it");
    }
    const FolderLock again(folder.root(), "instance.lock");
    EXPECT_TRUE(again.held());
}

TEST(FolderLockTest, AFolderThatIsNotThereIsAnErrorNotAnotherHolder) {
    TempFolder folder;
    const FolderLock lock(folder / "missing", "instance.lock");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.heldElsewhere());
    EXPECT_NE(lock.reason().find("missing"), std::string::npos) << lock.reason();
}

TEST(SafeFileTest, TemporariesOfCutShortWritesAreRemovedAndNothingElse) {
    TempFolder folder;
    const fs::path stale[] = {folder / "notifications.json.tmp-4242-0", folder / "promo" / "list.json.tmp-17-3"};
    const fs::path kept[] = {folder / "notifications.json", folder / "notes.tmp-draft", folder / "a.tmp-12",
                             folder / ".tmp-1-2", folder / "promo" / "list.json"};
    fs::create_directories(folder / "promo");
    for (const fs::path& p : stale) WriteBytes(p, "half");
    for (const fs::path& p : kept) WriteBytes(p, "whole");
    std::vector<fs::path> removed = SafeFile::RemoveStaleTemporaries(folder.root());
    std::ranges::sort(removed);
    std::vector<fs::path> expected(std::begin(stale), std::end(stale));
    std::ranges::sort(expected);
    EXPECT_EQ(removed, expected);
    for (const fs::path& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}
