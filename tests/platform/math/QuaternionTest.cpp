#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

using platform::Quaternion;
using platform::Vector3;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(QuaternionTest, EulerTurnsForwardAsAViewDoes) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::forward(), Vector3::up());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(QuaternionTest, EulerAnglesReadBack) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 0}, {45, 180, 90}};
    for (const Vector3 e : cases) ExpectNear(Quaternion::Euler(e).eulerAngles(), e);
}

TEST(QuaternionTest, LookRotationFacesTheDirection) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}};
    for (const Vector3 d : dirs) ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
}
