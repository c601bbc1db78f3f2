#include "platform/physics/AabbTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

using namespace platform;

namespace {

Aabb RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-50, 50), size(0.1f, 4);
    const Vector3 c{pos(rng), pos(rng) * 0.1f, pos(rng)};
    return Aabb::FromCenterExtents(c, {size(rng), size(rng), size(rng)});
}

// The float slab test the tree uses, written out plainly for comparison.
bool RayEntersBox(const Aabb& b, Vector3 o, Vector3 d, float maxT) {
    float lo = 0, hi = maxT;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float t0 = (b.min[i] - o[i]) / d[i], t1 = (b.max[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0), hi = std::min(hi, t1);
    }
    return lo <= hi;
}

} // namespace

// Inserting, moving and removing in any order keeps the tree sound and shallow, and queries see
// exactly the leaves a brute-force scan sees.
TEST(AabbTreeTest, StaysValidAndAnswersLikeABruteForceScan) {
    std::mt19937 rng(2024);
    AabbTree tree;
    std::vector<int> leafOf(400, AabbTree::kNull);
    std::vector<Aabb> boxOf(400);
    std::vector<std::uint64_t> categoriesOf(400);
    std::uniform_int_distribution<int> pick(0, 399), op(0, 9), bit(0, 63);

    for (int round = 0; round < 4000; ++round) {
        const int i = pick(rng);
        const int what = op(rng);
        if (leafOf[i] == AabbTree::kNull) {
            boxOf[i] = RandomBox(rng);
            categoriesOf[i] = std::uint64_t{1} << bit(rng);
            leafOf[i] = tree.CreateLeaf(boxOf[i], static_cast<std::uint32_t>(i), categoriesOf[i]);
        } else if (what < 2) {
            tree.DestroyLeaf(leafOf[i]);
            leafOf[i] = AabbTree::kNull;
        } else if (what < 3) {
            categoriesOf[i] = std::uint64_t{1} << bit(rng);
            tree.SetCategories(leafOf[i], categoriesOf[i]);
        } else {
            boxOf[i] = RandomBox(rng);
            tree.MoveLeaf(leafOf[i], boxOf[i]);
        }
        if (round % 200 != 0) continue;
        if (round % 400 == 0) tree.Rebuild(); // half the checks on a rebuilt tree
        ASSERT_TRUE(tree.IsValid()) << round;
        const int live = static_cast<int>(std::count_if(leafOf.begin(), leafOf.end(), [](int l) { return l >= 0; }));
        ASSERT_EQ(tree.leafCount(), live);
        EXPECT_LE(tree.height(), 2 * std::log2(std::max(live, 2)) + 4) << "leaves " << live;

        const Aabb query = RandomBox(rng).Expanded(5);
        const std::uint64_t mask = rng() | (std::uint64_t{rng()} << 32);
        std::multiset<std::uint32_t> seen, expected;
        tree.Query(query, mask, [&](std::uint32_t p) { seen.insert(p); });
        for (int k = 0; k < 400; ++k)
            if (leafOf[k] >= 0 && (categoriesOf[k] & mask) && boxOf[k].Overlaps(query)) expected.insert(k);
        EXPECT_EQ(seen, expected) << round;

        const Vector3 o{0, 0, 0};
        const Vector3 d =
            Vector3{float(rng() % 200) - 100, float(rng() % 20) - 10, float(rng() % 200) - 100}.normalized();
        std::multiset<std::uint32_t> crossed, crossedExpected;
        tree.Raycast(o, d, 80, mask, [&](std::uint32_t p, float&) { crossed.insert(p); });
        for (int k = 0; k < 400; ++k)
            if (leafOf[k] >= 0 && (categoriesOf[k] & mask) && RayEntersBox(boxOf[k], o, d, 80))
                crossedExpected.insert(k);
        EXPECT_EQ(crossed, crossedExpected) << round;
    }
}

TEST(AabbTreeTest, RaycastSkipsBoxesBeyondTheLoweredLimit) {
    AabbTree tree;
    // A row of unit boxes along +Z, box k entered at z = 2k + 1.5, inserted out of order.
    for (int k : {7, 3, 15, 0, 19, 11, 5, 1, 9, 13, 17, 2, 4, 6, 8, 10, 12, 14, 16, 18})
        tree.CreateLeaf(Aabb::FromCenterExtents({0, 0, 2.0f * (k + 1)}, {0.5f, 0.5f, 0.5f}), k, 1);
    auto entryOf = [](std::uint32_t k) { return 2.0f * k + 1.5f; };
    std::set<std::uint32_t> visited;
    float limitNow = 1000;
    tree.Raycast({0, 0, 0}, {0, 0, 1}, limitNow, 1, [&](std::uint32_t k, float& limit) {
        EXPECT_LE(entryOf(k), limitNow) << k;
        visited.insert(k);
        // As if each box were hit on its front face.
        limit = limitNow = std::min(limit, entryOf(k));
    });
    // Box 0 is the nearest; any box the search met before it was nearer than the limit of then.
    EXPECT_EQ(limitNow, entryOf(0));
    EXPECT_TRUE(visited.count(0));
    EXPECT_LT(visited.size(), 8u); // the far end of the row is never searched
}

TEST(AabbTreeTest, RayAlongABoxFaceAndWithZeroComponents) {
    AabbTree tree;
    tree.CreateLeaf({{0, 0, 0}, {1, 1, 1}}, 0, 1);
    int visits = 0;
    auto count = [&](std::uint32_t, float&) { ++visits; };
    tree.Raycast({0.5f, 0.5f, -5}, {0, 0, 1}, 100, 1, count);   // zero x and y components
    tree.Raycast({1, 0.5f, -5}, {0, 0, 1}, 100, 1, count);      // along the face x = 1
    tree.Raycast({1.001f, 0.5f, -5}, {0, 0, 1}, 100, 1, count); // beside it
    tree.Raycast({0.5f, 0.5f, 5}, {0, 0, 1}, 100, 1, count);    // behind the ray
    tree.Raycast({0.5f, 0.5f, -5}, {0, 0, 1}, 4.9f, 1, count);  // short of it
    tree.Raycast({0.5f, 0.5f, 0.5f}, {0, 1, 0}, 0, 1, count);   // starting inside, no length
    EXPECT_EQ(visits, 3);
}

TEST(AabbTreeTest, RebuildKeepsLeavesAndTheirHandles) {
    AabbTree tree;
    tree.Rebuild(); // empty
    const int only = tree.CreateLeaf({{0, 0, 0}, {1, 1, 1}}, 7, 1);
    tree.Rebuild();
    EXPECT_TRUE(tree.IsValid());
    EXPECT_EQ(tree.height(), 1);
    // Many leaves at the same point: no spread to split along.
    std::vector<int> leaves{only};
    for (std::uint32_t i = 0; i < 20; ++i) leaves.push_back(tree.CreateLeaf({{0, 0, 0}, {1, 1, 1}}, i, 2));
    tree.Rebuild();
    EXPECT_TRUE(tree.IsValid());
    EXPECT_LE(tree.height(), 6);
    EXPECT_EQ(tree.payload(only), 7u);
    tree.DestroyLeaf(leaves[3]);
    tree.MoveLeaf(only, {{5, 5, 5}, {6, 6, 6}});
    EXPECT_TRUE(tree.IsValid());
    int found = 0;
    tree.Query({{5, 5, 5}, {5.5f, 5.5f, 5.5f}}, ~std::uint64_t{0}, [&](std::uint32_t p) { found += p == 7; });
    EXPECT_EQ(found, 1);
}

// Leaves refitted in place as they wander in small steps (growing, shrinking, crossing their
// siblings) keep every box above them right: queries still see exactly what a scan sees.
TEST(AabbTreeTest, RefittedLeavesAnswerLikeABruteForceScan) {
    std::mt19937 rng(77);
    AabbTree tree;
    std::vector<int> leafOf;
    std::vector<Aabb> boxOf;
    for (int i = 0; i < 120; ++i) {
        boxOf.push_back(RandomBox(rng));
        leafOf.push_back(tree.CreateLeaf(boxOf.back(), static_cast<std::uint32_t>(i), 1));
    }
    std::uniform_real_distribution<float> step(-0.6f, 0.6f), grow(0.8f, 1.25f);
    for (int round = 0; round < 300; ++round) {
        for (std::size_t i = 0; i < boxOf.size(); ++i) {
            const Vector3 c = boxOf[i].center() + Vector3{step(rng), step(rng), step(rng)};
            boxOf[i] = Aabb::FromCenterExtents(c, boxOf[i].extents() * grow(rng));
            tree.RefitLeaf(leafOf[i], boxOf[i]);
        }
        if (round % 30 != 0) continue;
        ASSERT_TRUE(tree.IsValid()) << round;
        const Aabb query = RandomBox(rng).Expanded(8);
        std::multiset<std::uint32_t> seen, expected;
        tree.Query(query, 1, [&](std::uint32_t p) { seen.insert(p); });
        for (std::size_t k = 0; k < boxOf.size(); ++k)
            if (boxOf[k].Overlaps(query)) expected.insert(static_cast<std::uint32_t>(k));
        EXPECT_EQ(seen, expected) << round;
    }
}
