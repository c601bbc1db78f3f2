/*
 * Checks the in-memory rank index on small tables: updates that arrive out of seq order, removal,
 * and where the window around a player starts near either end.
 */
#include "backend/ranks/MemoryRankIndex.h"
#include "backend/store/Store.h"

#include <gtest/gtest.h>

using backend::MemoryRankIndex;

TEST(MemoryRankIndex, ALateOlderUpdateDoesNotUndoANewerOne) {
    MemoryRankIndex index;
    index.Update("a", 10, 5);
    index.Update("a", 3, 4); // answered after seq 5 by another worker
    index.Update("b", 10, 6);
    EXPECT_EQ(index.Range(0, 10)[0].value, 10);
    EXPECT_EQ(index.Rank("a"), 0); // tie with b, updated earlier
    EXPECT_EQ(index.Rank("b"), 1);
    index.Remove("a");
    EXPECT_EQ(index.Rank("a"), std::nullopt);
    EXPECT_EQ(index.Size(), 1);
    EXPECT_TRUE(index.Around("a", 3).empty());
}

TEST(MemoryRankIndex, AroundKeepsTheWindowFullAtBothEnds) {
    MemoryRankIndex index;
    index.Rebuild({{"p0", "s", 50, 1}, {"p1", "s", 40, 2}, {"p2", "s", 30, 3}, {"p3", "s", 20, 4}});
    struct Case {
        const char* player;
        int max;
        std::int64_t first;
        std::size_t count;
    };
    // The window slides instead of shrinking: with max 3, p3 at position 3 gets rows 1 to 3. Only
    // a max above the table's size gives fewer rows than asked, as p1 with max 10 gets all four.
    for (const Case& c :
         {Case{"p0", 3, 0, 3}, Case{"p3", 3, 1, 3}, Case{"p2", 2, 2, 2}, Case{"p1", 10, 0, 4}, Case{"p1", 1, 1, 1}}) {
        const auto rows = index.Around(c.player, c.max);
        ASSERT_EQ(rows.size(), c.count) << c.player << " " << c.max;
        EXPECT_EQ(rows.front().position, c.first) << c.player << " " << c.max;
    }
}
