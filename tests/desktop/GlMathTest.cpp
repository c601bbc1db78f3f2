/*
 * Projects known points through the matrices and compares them with the engine's own axes and
 * transforms. The engine looks along +Z, while the clip space has depth from -1 at the near plane
 * to 1 at the far one. Products apply right to left, so a projection is multiplied by a view, and
 * a model matrix goes to the right of both. The frustum is built from the same product, so it has
 * to agree with what the projection shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/GlMath.h"
#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using namespace platform;
using desktop::Mat3;
using desktop::Mat4;

namespace {

// The tolerance is absolute and applies to each component on its own.
void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Signed area on screen: positive when counter-clockwise.
float ScreenArea(Vector3 a, Vector3 b, Vector3 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

TEST(GlMathTest, CameraSeesTheEngineWorldTheRightWayRound) {
    struct Case {
        Vector3 cameraPos;
        Vector3 cameraEuler;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}}, {{5, 2, -3}, {0, 90, 0}}, {{0, 10, 0}, {60, 30, 0}}, {{1, 1, 1}, {-20, 200, 15}}};
    for (const auto& c : cases) {
        const Quaternion rot = Quaternion::Euler(c.cameraEuler);
        // The view must be on the right: it brings a world point into camera space before the
        // projection divides by distance.
        const Mat4 viewProj = Mat4::Perspective(60, 16.0f / 9, 0.1f, 100) * Mat4::View(c.cameraPos, rot);
        const Vector3 fwd = rot * Vector3::forward(), right = rot * Vector3::right(), up = rot * Vector3::up();
        const Vector3 ahead = viewProj.Project(c.cameraPos + fwd * 10);
        // A point straight ahead lands in the middle of the screen whatever the camera's turn.
        // Depth is zeroed here because it has its own checks.
        ExpectNear({ahead.x, ahead.y, 0}, {0, 0, 0});
        EXPECT_GT(ahead.z, -1);
        EXPECT_LT(ahead.z, 1);
        // The camera's right is the screen's right, its up the screen's up.
        EXPECT_GT(viewProj.Project(c.cameraPos + fwd * 10 + right).x, 0.05f);
        // One unit up at distance 10 gives 1 / (10 · tan 30°) ≈ 0.17. One unit right gives that
        // divided by 16/9, about 0.10. Both clear 0.05, and a flipped axis would be negative.
        EXPECT_GT(viewProj.Project(c.cameraPos + fwd * 10 + up).y, 0.05f);
        // Nearer is smaller depth; behind the camera is outside the clip range.
        EXPECT_LT(viewProj.Project(c.cameraPos + fwd * 2).z, ahead.z);
        // Depth is steep near the eye: at 0.1 a distance error of 0.00001 moves it by about
        // 0.0002, so the tolerance is wider than elsewhere.
        EXPECT_NEAR(viewProj.Project(c.cameraPos + fwd * 0.1f).z, -1, 1e-3);
        EXPECT_NEAR(viewProj.Project(c.cameraPos + fwd * 100).z, 1, 1e-3);
    }
}

TEST(GlMathTest, OutwardWoundFacesAreClockwiseOnScreen) {
    const Mat4 viewProj = Mat4::Perspective(60, 1, 0.1f, 100) * Mat4::View({0, 0, -5}, Quaternion::identity());
    // A face whose outward normal (−Z) points at the camera, wound so Cross(b − a, c − a) is −Z.
    const Vector3 a{0, 0, 0}, b{0, 1, 0}, c{1, 0, 0};
    ASSERT_LT(Vector3::Cross(b - a, c - a).z, 0);
    // On screen a is the middle, b lies above it and c to its right, so the turn from b to c is
    // clockwise and the area negative.
    EXPECT_LT(ScreenArea(viewProj.Project(a), viewProj.Project(b), viewProj.Project(c)), 0);
    // Mirrored by a negative scale, the same triangle turns counter-clockwise.
    const Mat4 mirrored = viewProj * Mat4::Scale({-1, 1, 1});
    EXPECT_GT(ScreenArea(mirrored.Project(a), mirrored.Project(b), mirrored.Project(c)), 0);
    // The determinant's sign tells a mirroring matrix without projecting anything: -1 · 1 · 1 is
    // negative.
    EXPECT_LT(Mat4::Scale({-1, 1, 1}).Determinant3(), 0);
}

TEST(GlMathTest, OrthographicMapsTheHalfHeightToTheEdge) {
    // A half height of 5 and an aspect of 2 give a half width of 10. Distance does not shrink
    // anything here, so the corners reach the edges at both the near and the far plane.
    const Mat4 vp = Mat4::Orthographic(5, 2, 0.1f, 50) * Mat4::View({0, 0, 0}, Quaternion::identity());
    ExpectNear(vp.Project({10, 5, 0.1f}), {1, 1, -1});
    ExpectNear(vp.Project({-10, -5, 50}), {-1, -1, 1});
}

TEST(GlMathTest, LocalToWorldMatchesTheTransform) {
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    GameObject* parent = engine.CreateGameObject("Parent");
    GameObject* child = engine.CreateGameObject("Child", &parent->transform());
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerAngles({10, 40, 0});
    // The parent's scale is even, so the child's rotation under it causes no shear.
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 1, 2});
    child->transform().SetLocalEulerAngles({0, 0, 30});
    const Mat4 m = Mat4::LocalToWorld(child->transform());
    // The origin tests the translation alone, the second point adds one axis, and the third mixes
    // all three.
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
        ExpectNear(m.TransformPoint(p), child->transform().TransformPoint(p));
    }
}

TEST(GlMathTest, NormalMatrixKeepsNormalsPerpendicularUnderUnevenScale) {
    const Mat4 m = Mat4::TRS({3, 0, 0}, Quaternion::Euler(0, 30, 0), {4, 1, 1});
    const Mat3 n = Mat3::NormalMatrix(m);
    // A slanted surface: its tangent and normal in object space.
    const Vector3 tangent = Vector3{1, -1, 0}, normal = Vector3{1, 1, 0};
    // Subtracting the moved origin takes out the translation, which a direction must not have.
    const Vector3 worldTangent = m.TransformPoint(tangent) - m.TransformPoint({0, 0, 0});
    // Before the rotation, the tangent becomes (4, -1, 0). Scaled the same way, the normal would
    // be (4, 1, 0), with a dot product of 15. Dividing by the scale instead gives (0.25, 1, 0) and
    // 0.
    EXPECT_NEAR(Vector3::Dot(worldTangent, n * normal), 0, 1e-4);
    // A singular matrix gives identity rather than infinities.
    const Mat3 flat = Mat3::NormalMatrix(Mat4::Scale({1, 0, 1}));
    ExpectNear(flat * Vector3{0, 1, 0}, {0, 1, 0});
}

} // namespace

TEST(GlMathTest, FrustumLeavesOutOnlyWhatIsWhollyOutsideTheView) {
    const Quaternion rot = Quaternion::Euler({10, 40, 0});
    const Vector3 eye{3, 2, -4};
    const Vector3 fwd = rot * Vector3::forward(), right = rot * Vector3::right();
    const desktop::Frustum frustum(Mat4::Perspective(60, 16.0f / 9, 0.1f, 100) * Mat4::View(eye, rot));
    // At 10 m ahead the view is 10 · tan(30°) · 16/9 ≈ 10.26 m wide either side of the middle.
    const float halfWidth = 10 * std::tan(30 * Mathf::Deg2Rad) * 16.0f / 9;
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        bool shows;
    };
    // Each pair straddles a limit. A radius of 3 at 2 behind reaches 1 ahead of the eye. From 105
    // a radius of 2 stops at 103, from 101 it gets back to 99, inside the far plane at 100. The
    // side plane slants by about 46°, so 1.5 sideways is only about 1.05 from it, just beyond the
    // radius of 1.
    const std::vector<Case> cases = {
        {"ahead", eye + fwd * 10, 0.5f, true},
        {"behind", eye - fwd * 10, 0.5f, false},
        {"behind but large enough to reach past the eye", eye - fwd * 2, 3, true},
        {"past the far plane", eye + fwd * 105, 2, false},
        {"reaching back over the far plane", eye + fwd * 101, 2, true},
        {"beside the view", eye + fwd * 10 + right * (halfWidth + 1.5f), 1, false},
        {"overlapping the side of the view", eye + fwd * 10 + right * (halfWidth + 0.5f), 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.MayShow(c.centre, c.radius), c.shows) << c.what;
}

TEST(GlMathTest, MaxScaleIsTheLongestStretchOfAnAxis) {
    // Neither the translation nor the rotation may count, only the largest factor.
    EXPECT_NEAR(Mat4::TRS({5, 0, 1}, Quaternion::Euler({0, 30, 45}), {1, 3, 2}).MaxScale(), 3, 1e-5);
    // Scales multiply through the product and the sign is ignored: 2 · |-4| = 8.
    EXPECT_NEAR((Mat4::Scale({2, 2, 2}) * Mat4::TRS({}, Quaternion::Euler({20, 0, 0}), {1, -4, 1})).MaxScale(), 8,
                1e-4);
}
