/*
 * Checks the path of a bullet mark: a tag picks a look, the pool keeps the marks made with it, and
 * a burst's pieces are worked out from a single impact. Time is passed in by the caller at each
 * step, so the tests need no clock. Looks are shared objects that impacts point to, which is why
 * they are compared by address. Pieces are computed from impact, index and age.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/ImpactEffects.h"

using desktop::BurstPiece;
using desktop::BurstPieceAt;
using desktop::Impact;
using desktop::ImpactBurst;
using desktop::ImpactPool;
using desktop::SurfaceLookFor;
using platform::Vector3;

namespace {

// --- which surface gives which effect

struct SurfaceCase {
    const char* tag;
    ImpactBurst burst;
    // Unknown tags name "Untagged" here, the look they fall back to.
    const char* sameAs; // the tag whose look it shares
};

TEST(ImpactEffectsTest, TheSurfaceTagPicksTheMarkAndTheBurst) {
    const SurfaceCase cases[] = {
        {"Wood", ImpactBurst::Dust, "Wood"},         {"Iron", ImpactBurst::Sparks, "Iron"},
        {"IceWall", ImpactBurst::Chips, "IceWall"},  {"Untagged", ImpactBurst::Dust, "Untagged"},
        {"Concrete", ImpactBurst::Dust, "Untagged"}, {"", ImpactBurst::Dust, "Untagged"},
        {"wood", ImpactBurst::Dust, "Untagged"}, // tags are matched exactly, as the game matches them
        {"Barrel", ImpactBurst::Dust, "Untagged"},
    };
    for (const SurfaceCase& c : cases) {
        EXPECT_EQ(SurfaceLookFor(c.tag).burst, c.burst) << c.tag;
        // The same address, not just equal contents: an Impact stores a pointer to its look, so
        // the function must return a lasting object and not a copy.
        EXPECT_EQ(&SurfaceLookFor(c.tag), &SurfaceLookFor(c.sameAs)) << c.tag;
    }
    // The four looks are told apart by their marks: an ice chip is pale, holes are dark.
    EXPECT_NE(&SurfaceLookFor("Wood"), &SurfaceLookFor("Untagged"));
    EXPECT_GT(SurfaceLookFor("IceWall").mark.r, 0.8f);
    for (const char* dark : {"Wood", "Iron", "Untagged"}) EXPECT_LT(SurfaceLookFor(dark).mark.r, 0.2f) << dark;
}

// --- the pool of marks

TEST(ImpactEffectsTest, AMarkHoldsThenFadesOut) {
    struct Case {
        float age, alpha;
    };
    // The alpha is held at both ends: an age below zero gives 1 and one far past the fade gives 0.
    // Halfway through the fade it is 0.5.
    const Case cases[] = {{-1, 1},
                          {0, 1},
                          {ImpactPool::kHoldSeconds, 1},
                          {ImpactPool::kHoldSeconds + ImpactPool::kFadeSeconds / 2, 0.5f},
                          {ImpactPool::kHoldSeconds + ImpactPool::kFadeSeconds, 0},
                          {100, 0}};
    for (const Case& c : cases) EXPECT_NEAR(ImpactPool::MarkAlpha(c.age), c.alpha, 1e-5) << "age " << c.age;
}

TEST(ImpactEffectsTest, ThePoolKeepsTheNewestUpToItsCapacity) {
    ImpactPool pool;
    const auto& look = SurfaceLookFor("Wood");
    const std::size_t extra = 13;
    for (std::size_t i = 0; i < ImpactPool::kCapacity + extra; ++i) {
        // The x position carries the running number, so the checks below can tell which marks are
        // left.
        pool.Add({static_cast<float>(i), 0, 0}, {0, 1, 0}, look, 0.01 * static_cast<double>(i));
        // The size grows by one per mark and then stays at the capacity: adding to a full pool
        // pushes out the oldest instead of being refused.
        EXPECT_EQ(pool.size(), std::min(i + 1, ImpactPool::kCapacity));
    }
    // Oldest first: the first `extra` made way.
    for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(pool[i].position.x, static_cast<float>(i + extra));
    // Add takes no seed, so the pool has to give neighbouring marks different ones itself.
    EXPECT_NE(pool[0].seed, pool[1].seed);
}

TEST(ImpactEffectsTest, ExpiringDropsOnlyTheMarksThatHaveFaded) {
    ImpactPool pool;
    const auto& look = SurfaceLookFor("Iron");
    // A mark's whole life; its age is counted from the time given to Add.
    const double gone = ImpactPool::kHoldSeconds + ImpactPool::kFadeSeconds;
    pool.Add({0, 0, 0}, {0, 1, 0}, look, 0);
    pool.Add({1, 0, 0}, {0, 1, 0}, look, 1);
    pool.Add({2, 0, 0}, {0, 1, 0}, look, 2);
    pool.Expire(gone - 0.01);
    EXPECT_EQ(pool.size(), 3u);
    // The ages are now gone + 1.5, gone + 0.5 and gone - 0.5, so only the third mark is left and
    // moves to index 0.
    pool.Expire(gone + 1.5);
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0].position.x, 2);
    // Adding after an expiry goes on from the newest.
    pool.Add({3, 0, 0}, {0, 1, 0}, look, 5);
    // Removing from the front must not upset where the next mark goes: it follows the survivor.
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[1].position.x, 3);
    pool.Expire(1000);
    EXPECT_EQ(pool.size(), 0u);
}

// --- the bursts

Impact Struck(const char* tag, std::uint32_t seed) { return {{0, 1, 0}, {0, 0, -1}, 0, &SurfaceLookFor(tag), seed}; }

TEST(ImpactEffectsTest, BurstPiecesLiveWithinTheBurstAndLeaveTheSurface) {
    for (const char* tag : {"Wood", "Iron", "IceWall", "Untagged"}) {
        const Impact impact = Struck(tag, 7);
        const float lifetime = desktop::BurstLifetime(impact.look->burst);
        for (int k = 0; k < desktop::kBurstPieces; ++k) {
            BurstPiece early, later;
            ASSERT_TRUE(BurstPieceAt(impact, k, 0.05f, early)) << tag << " piece " << k;
            // The end is exclusive: at exactly the lifetime the piece is already gone. Before the
            // impact there is none either.
            EXPECT_FALSE(BurstPieceAt(impact, k, lifetime, later)) << tag << " piece " << k;
            EXPECT_FALSE(BurstPieceAt(impact, k, -0.01f, later));
            // Out of the surface (which faces -Z), fading.
            EXPECT_LT(early.position.z, 0) << tag;
            // A piece may have ended by 0.1 seconds, so the fading is compared only where it still
            // lives.
            if (BurstPieceAt(impact, k, 0.1f, later)) {
                EXPECT_LT(later.color.a, early.color.a) << tag;
            }
        }
        BurstPiece none;
        // Valid indices run from 0 to kBurstPieces - 1; the count itself is refused, not wrapped
        // round.
        EXPECT_FALSE(BurstPieceAt(impact, desktop::kBurstPieces, 0.05f, none));
    }
}

TEST(ImpactEffectsTest, SparksFlyFastAndFallWhileDustDrifts) {
    BurstPiece spark0, spark1, dust;
    // At age 0 the velocity is the launch speed, before any fall has acted on it.
    ASSERT_TRUE(BurstPieceAt(Struck("Iron", 3), 0, 0.0f, spark0));
    ASSERT_TRUE(BurstPieceAt(Struck("Iron", 3), 0, 0.15f, spark1));
    EXPECT_GT(spark0.velocity.magnitude(), 3.9f);
    // Same impact and piece, 0.15 seconds apart: the upward part of the velocity has dropped.
    EXPECT_LT(spark1.velocity.y, spark0.velocity.y);
    ASSERT_TRUE(BurstPieceAt(Struck("Untagged", 3), 0, 0.15f, dust));
    EXPECT_LT(dust.velocity.magnitude(), 2.0f);
    EXPECT_GT(dust.size, spark1.size);
    // The same impact gives the same pieces; another seed others.
    BurstPiece again, other;
    BurstPieceAt(Struck("Iron", 3), 0, 0.15f, again);
    BurstPieceAt(Struck("Iron", 4), 0, 0.15f, other);
    // Exact equality holds because a piece depends on its arguments alone, with no random state
    // kept between calls. A caller can therefore ask for any age in any order and get the same
    // burst.
    EXPECT_EQ(again.position, spark1.position);
    EXPECT_NE(other.position, spark1.position);
}

} // namespace
