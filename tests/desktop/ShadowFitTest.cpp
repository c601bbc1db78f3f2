#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/desktop/ShadowFit.h"

using desktop::FitShadow;
using desktop::Mat4;
using desktop::ShadowFit;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr int kSize = 1024;
const Vector3 kSun = Vector3{0.5f, -0.6f, 0.62f}.normalized();

// A point's place in the map in texels across it, and its depth (0 to 1 inside the box).
Vector3 Texels(const ShadowFit& fit, Vector3 p) {
    const Vector3 clip = fit.viewProjection.Project(p);
    return {(clip.x * 0.5f + 0.5f) * kSize, (clip.y * 0.5f + 0.5f) * kSize, clip.z * 0.5f + 0.5f};
}

// The corners of the view's slice that gets shadows.
std::vector<Vector3> SliceCorners(Vector3 eye, Quaternion turn, float fovY, float aspect, float nearPlane,
                                  float reach) {
    std::vector<Vector3> corners;
    const float tanV = std::tan(fovY * platform::Mathf::Deg2Rad * 0.5f);
    for (const float d : {nearPlane, reach}) {
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f}) {
                corners.push_back(eye + turn * Vector3{sx * d * tanV * aspect, sy * d * tanV, d});
            }
        }
    }
    return corners;
}

TEST(ShadowFitTest, TheBoxHoldsTheShadowedSliceOfTheViewWithinTheRadius) {
    struct Case {
        Vector3 eye;
        Vector3 euler;
        float fovY;
    };
    const Case cases[] = {{{0, 2, 0}, {10, 30, 0}, 60},
                          {{40, 12, -80}, {-5, 200, 0}, 60},
                          {{3, 1.7f, 9}, {2, 75, 0}, 12},
                          {{0, 30, 0}, {80, 0, 0}, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fovY);
        const Quaternion turn = Quaternion::Euler(c.euler);
        const ShadowFit fit =
            FitShadow(kSun, c.eye, turn * Vector3::forward(), c.fovY, 16.0f / 9, 0.05f, 600, kSize, 80);
        EXPECT_LE(fit.radius, 80.001f);
        EXPECT_GT(fit.reach, 10);
        EXPECT_NEAR(fit.texel, 2 * fit.radius / kSize, 1e-5f);
        for (const Vector3 corner : SliceCorners(c.eye, turn, c.fovY, 16.0f / 9, 0.05f, fit.reach)) {
            const Vector3 t = Texels(fit, corner);
            EXPECT_GE(t.x, -0.01f);
            EXPECT_LE(t.x, kSize + 0.01f);
            EXPECT_GE(t.y, -0.01f);
            EXPECT_LE(t.y, kSize + 0.01f);
            EXPECT_GT(t.z, 0);
            EXPECT_LT(t.z, 1);
            // And a caster 100 m up toward the sun from it still falls in the box.
            EXPECT_GT(Texels(fit, corner - kSun * 100).z, 0);
        }
    }
}

TEST(ShadowFitTest, ANarrowViewSeesShadowsFartherAtTheSameSharpness) {
    const Vector3 forward = Vector3{0, -0.05f, 1}.normalized();
    const ShadowFit wide = FitShadow(kSun, {0, 2, 0}, forward, 60, 16.0f / 9, 0.05f, 600, kSize, 80);
    const ShadowFit scope = FitShadow(kSun, {0, 2, 0}, forward, 10, 16.0f / 9, 0.05f, 600, kSize, 80);
    EXPECT_GT(scope.reach, 2 * wide.reach);
    EXPECT_NEAR(scope.radius, wide.radius, 0.01f);
    // A short view is all in shadows' reach, in a smaller box.
    const ShadowFit near = FitShadow(kSun, {0, 2, 0}, forward, 60, 16.0f / 9, 0.05f, 20, kSize, 80);
    EXPECT_FLOAT_EQ(near.reach, 20);
    EXPECT_LT(near.radius, 80);
}

TEST(ShadowFitTest, TheMapsTexelsStayPutOnTheGroundAsTheCameraMovesAndTurns) {
    // Points on the ground near the player: their place in the map may only shift by whole
    // texels from one frame to the next, so the shadows' edges do not crawl.
    const std::vector<Vector3> ground = {{3, 0, 10}, {-7.3f, 0, 22.1f}, {12.5f, 0, 4.4f}};
    const ShadowFit first = FitShadow(kSun, {0, 1.7f, 0}, Vector3::forward(), 60, 16.0f / 9, 0.05f, 600, kSize, 80);
    for (int frame = 1; frame < 40; ++frame) {
        const Vector3 eye{0.031f * frame, 1.7f + 0.002f * frame, 0.017f * frame};
        const Vector3 forward = Quaternion::Euler({0.3f * frame, 0.7f * frame, 0}) * Vector3::forward();
        const ShadowFit fit = FitShadow(kSun, eye, forward, 60, 16.0f / 9, 0.05f, 600, kSize, 80);
        ASSERT_FLOAT_EQ(fit.radius, first.radius) << "the box keeps its size";
        for (const Vector3 p : ground) {
            const Vector3 a = Texels(first, p), b = Texels(fit, p);
            EXPECT_NEAR(b.x - a.x, std::round(b.x - a.x), 0.02f) << frame;
            EXPECT_NEAR(b.y - a.y, std::round(b.y - a.y), 0.02f) << frame;
        }
    }
}

} // namespace
