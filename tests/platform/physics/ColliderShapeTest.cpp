/*
 * Checks ray casts, overlaps, bounds, closest points, object-space conversion and problem messages
 * for box, sphere and capsule shapes. Tables of hand-worked cases pin exact situations such as
 * grazing, touching and starting inside, while random shapes compare the library with slower
 * reference answers computed in doubles. SignedDistance is the root of most of the reference:
 * Trace marches with it, Gradient differentiates it, and the overlap checks compare it with a
 * radius. Box against box is instead decided by clipping edges. Touching counts as contact
 * throughout, so many table rows come in pairs that sit just on either side of it. Fixed seeds and
 * minimum counts of each outcome keep the random runs repeatable and meaningful.
 */
#include "platform/physics/ColliderShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace platform;

namespace {

// Absolute, not relative, so it must also cover rounding at the longest distances in the table:
// near 100 neighbouring floats are about 0.0000076 apart, well below this. Hit or miss itself is
// compared exactly, without this tolerance.
constexpr float kTol = 1e-4f;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kS = std::sqrt(0.5f); // sin and cos of 45 degrees

// Compares each component on its own, so the vector as a whole may be off by a little more than
// kTol. A failed component does not stop the others from being reported.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

// Takes the half extents before the rotation so that the rotation can be left out, whereas
// BoxShape itself wants the rotation second. Nothing is checked or normalised here, and
// ShapeProblemsAreNamed needs that to build invalid boxes.
BoxShape Box(Vector3 center, Vector3 half, Quaternion rotation = Quaternion::identity()) {
    return {center, rotation, half};
}

// A box turned 45 degrees about Y: its local x runs along (s, 0, -s) and its local z along (s, 0, s).
const Quaternion kYaw45 = Quaternion::Euler(0, 45, 0);
// Constants in one file are initialised from top to bottom, so these must stay below kS. The
// turned-box rows use them to place a ray origin a chosen distance from a face in the box's own
// frame.
const Vector3 kLocalX45{kS, 0, -kS};
const Vector3 kLocalZ45{kS, 0, kS};

// A standing capsule from y = 0 to y = 2 (segment 0.5..1.5, radius 0.5).
const CapsuleShape kStanding =
    CapsuleShape::FromLocal({0, 1, 0}, 0.5f, 2, CapsuleDirection::Y, Vector3::zero(), Quaternion::identity());
// A capsule lying along Z at x = 3 (segment z -0.75..0.75, radius 0.25).
const CapsuleShape kLying =
    CapsuleShape::FromLocal({0, 0, 0}, 0.25f, 2, CapsuleDirection::Z, {3, 0, 0}, Quaternion::identity());

// One ray and its answer. The rows are filled by position, so a new or reordered field means
// changing the whole table.
struct RayCase {
    const char* name;
    ColliderShape shape;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hit;
    // Measured in world units, not in multiples of the direction: the row with direction (0, 0,
    // 10) still expects 4. On a miss this and the two fields below are only fillers.
    float distance = 0;
    Vector3 point;
    // An origin inside the shape expects the reversed unit ray direction, as there is no surface
    // point to take a normal from. Where a ray enters a box through several faces at once, the
    // rows expect x to win: through the corner from (-3, -3, -3) the answer is (-1, 0, 0).
    Vector3 normal;
};

// Each answer worked out by hand from the geometry.
const RayCase kRayCases[] = {
    // Boxes
    {"box face head-on", Box({}, {1, 1, 1}), {0, 0, -5}, {0, 0, 1}, kInf, true, 4, {0, 0, -1}, {0, 0, -1}},
    {"box direction not unit", Box({}, {1, 1, 1}), {0, 0, -5}, {0, 0, 10}, kInf, true, 4, {0, 0, -1}, {0, 0, -1}},
    {"box offset centre",
     Box({10, 2, 3}, {1, 2, 3}),
     {10.5f, 3, -7},
     {0, 0, 1},
     kInf,
     true,
     7,
     {10.5f, 3, 0},
     {0, 0, -1}},
    {"box from above", Box({}, {1, 1, 1}), {0.3f, 9, -0.2f}, {0, -1, 0}, kInf, true, 8, {0.3f, 1, -0.2f}, {0, 1, 0}},
    {"box parallel just outside top face", Box({}, {1, 1, 1}), {0, 1.0001f, -5}, {0, 0, 1}, kInf, false, 0, {}, {}},
    {"box parallel just outside side face", Box({}, {1, 1, 1}), {-1.0001f, 0, -5}, {0, 0, 1}, kInf, false, 0, {}, {}},
    {"box grazing along top face", Box({}, {1, 1, 1}), {0, 1, -5}, {0, 0, 1}, kInf, true, 4, {0, 1, -1}, {0, 0, -1}},
    {"box grazing along an edge", Box({}, {1, 1, 1}), {1, 1, -5}, {0, 0, 1}, kInf, true, 4, {1, 1, -1}, {0, 0, -1}},
    {"box through an edge",
     Box({}, {1, 1, 1}),
     {-3, 0, -3},
     {1, 0, 1},
     kInf,
     true,
     2.8284271f,
     {-1, 0, -1},
     {-1, 0, 0}},
    {"box touching only an edge",
     Box({}, {1, 1, 1}),
     {-2, 0, 0},
     {1, 0, -1},
     kInf,
     true,
     1.4142136f,
     {-1, 0, -1},
     {-1, 0, 0}},
    {"box through a corner",
     Box({}, {1, 1, 1}),
     {-3, -3, -3},
     {1, 1, 1},
     kInf,
     true,
     3.4641016f,
     {-1, -1, -1},
     {-1, 0, 0}},
    {"box passing a corner", Box({}, {1, 1, 1}), {-3, -1.0001f, -1.0001f}, {1, 0, 0}, kInf, false, 0, {}, {}},
    {"box behind the ray", Box({}, {1, 1, 1}), {0, 0, 5}, {0, 0, 1}, kInf, false, 0, {}, {}},
    {"box beyond max distance", Box({}, {1, 1, 1}), {0, 0, -5}, {0, 0, 1}, 3.999f, false, 0, {}, {}},
    {"box at exactly max distance", Box({}, {1, 1, 1}), {0, 0, -5}, {0, 0, 1}, 4, true, 4, {0, 0, -1}, {0, 0, -1}},
    {"box origin inside", Box({}, {1, 1, 1}), {0.5f, 0.2f, 0}, {0, 0, 1}, kInf, true, 0, {0.5f, 0.2f, 0}, {0, 0, -1}},
    {"box origin inside, any max distance",
     Box({}, {1, 1, 1}),
     {0.5f, 0.2f, 0},
     {0, 1, 0},
     0,
     true,
     0,
     {0.5f, 0.2f, 0},
     {0, -1, 0}},
    {"box origin on face, going in", Box({}, {1, 1, 1}), {0, 0, -1}, {1, 0, 1}, kInf, true, 0, {0, 0, -1}, {0, 0, -1}},
    {"box origin on face, going out", Box({}, {1, 1, 1}), {0, 0, -1}, {0, 0, -1}, kInf, true, 0, {0, 0, -1}, {0, 0, 1}},
    {"box turned 45, face",
     Box({}, {1, 1, 1}, kYaw45),
     {-5, 0, 0.5f},
     {1, 0, 0},
     kInf,
     true,
     4.0857864f,
     {-0.9142136f, 0, 0.5f},
     {-kS, 0, kS}},
    {"box turned 45, parallel just outside",
     Box({}, {1, 1, 1}, kYaw45),
     kLocalX45 * -1.0001f - kLocalZ45 * 5,
     kLocalZ45,
     kInf,
     false,
     0,
     {},
     {}},
    {"box turned 45, parallel just inside", Box({}, {1, 1, 1}, kYaw45), kLocalX45 * -0.9999f - kLocalZ45 * 5, kLocalZ45,
     kInf, true, 4, kLocalX45 * -0.9999f - kLocalZ45, -kLocalZ45},
    {"box turned 45, far and offset",
     Box({0, 0, 50}, {1, 1, 1}, kYaw45),
     {-2, 0, 50.5f},
     {1, 0, 0},
     kInf,
     true,
     1.0857864f,
     {-0.9142136f, 0, 50.5f},
     {-kS, 0, kS}},
    {"flat box (floor)", Box({}, {10, 0, 10}), {0.2f, 5, 0.3f}, {0, -1, 0}, kInf, true, 5, {0.2f, 0, 0.3f}, {0, 1, 0}},
    {"flat box seen from below",
     Box({}, {10, 0, 10}),
     {0.2f, -5, 0.3f},
     {0, 1, 0},
     kInf,
     true,
     5,
     {0.2f, 0, 0.3f},
     {0, -1, 0}},
    {"zero direction", Box({}, {1, 1, 1}), {0, 0, -5}, {0, 0, 0}, kInf, false, 0, {}, {}},
    {"negative max distance", Box({}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, -1, false, 0, {}, {}},

    // Spheres
    {"sphere head-on", SphereShape{{1, 2, 3}, 1}, {1, 2, -2}, {0, 0, 1}, kInf, true, 4, {1, 2, 2}, {0, 0, -1}},
    {"sphere off centre",
     SphereShape{{1, 2, 3}, 1},
     {1, 2.6f, -2},
     {0, 0, 1},
     kInf,
     true,
     4.2f,
     {1, 2.6f, 2.2f},
     {0, 0.6f, -0.8f}},
    {"sphere tangent", SphereShape{{1, 2, 3}, 1}, {1, 3, -2}, {0, 0, 1}, kInf, true, 5, {1, 3, 3}, {0, 1, 0}},
    {"sphere just past tangent", SphereShape{{1, 2, 3}, 1}, {1, 3.0001f, -2}, {0, 0, 1}, kInf, false, 0, {}, {}},
    {"sphere behind", SphereShape{{1, 2, 3}, 1}, {1, 2, 5}, {0, 0, 1}, kInf, false, 0, {}, {}},
    {"sphere origin inside",
     SphereShape{{1, 2, 3}, 1},
     {1.1f, 2.2f, 3.3f},
     {1, 0, 0},
     kInf,
     true,
     0,
     {1.1f, 2.2f, 3.3f},
     {-1, 0, 0}},
    {"sphere origin on surface, going out",
     SphereShape{{0, 0, 0}, 1},
     {0, 0, -1},
     {0, 0, -1},
     kInf,
     true,
     0,
     {0, 0, -1},
     {0, 0, 1}},
    {"head at 100 m",
     SphereShape{{0, 1.7f, 100}, 0.1f},
     {0, 1.7f, 0},
     {0, 0, 1},
     kInf,
     true,
     99.9f,
     {0, 1.7f, 99.9f},
     {0, 0, -1}},
    {"head at 100 m, grazing",
     SphereShape{{0, 1.7f, 100}, 0.1f},
     {0.0999f, 1.7f, 0},
     {0, 0, 1},
     kInf,
     true,
     99.995529f,
     {0.0999f, 1.7f, 99.995529f},
     {0.999f, 0, -0.0447102f}},
    {"head at 100 m, just missed",
     SphereShape{{0, 1.7f, 100}, 0.1f},
     {0.1001f, 1.7f, 0},
     {0, 0, 1},
     kInf,
     false,
     0,
     {},
     {}},
    {"point sphere", SphereShape{{0, 0, 0}, 0}, {0, 0, -5}, {0, 0, 1}, kInf, true, 5, {0, 0, 0}, {0, 0, -1}},

    // Capsules
    {"capsule side", kStanding, {-5, 1, 0}, {1, 0, 0}, kInf, true, 4.5f, {-0.5f, 1, 0}, {-1, 0, 0}},
    {"capsule side, oblique",
     kStanding,
     {-4.5f, -1, 0},
     {1, 0.5f, 0},
     kInf,
     true,
     4.4721360f,
     {-0.5f, 1, 0},
     {-1, 0, 0}},
    {"capsule side, seam with the cap",
     kStanding,
     {-5, 1.5f, 0},
     {1, 0, 0},
     kInf,
     true,
     4.5f,
     {-0.5f, 1.5f, 0},
     {-1, 0, 0}},
    {"capsule top cap along the axis", kStanding, {0, 5, 0}, {0, -1, 0}, kInf, true, 3, {0, 2, 0}, {0, 1, 0}},
    {"capsule bottom cap along the axis", kStanding, {0, -3, 0}, {0, 1, 0}, kInf, true, 3, {0, 0, 0}, {0, -1, 0}},
    {"capsule top cap off the axis",
     kStanding,
     {-5, 1.8f, 0},
     {1, 0, 0},
     kInf,
     true,
     4.6f,
     {-0.4f, 1.8f, 0},
     {-0.8f, 0.6f, 0}},
    {"capsule tangent to the top cap", kStanding, {-5, 2, 0}, {1, 0, 0}, kInf, true, 5, {0, 2, 0}, {0, 1, 0}},
    {"capsule just over the top cap", kStanding, {-5, 2.0001f, 0}, {1, 0, 0}, kInf, false, 0, {}, {}},
    {"capsule parallel to the axis, just outside", kStanding, {0.5001f, 5, 0}, {0, -1, 0}, kInf, false, 0, {}, {}},
    {"capsule parallel to the axis, grazing",
     kStanding,
     {0.5f, 5, 0},
     {0, -1, 0},
     kInf,
     true,
     3.5f,
     {0.5f, 1.5f, 0},
     {1, 0, 0}},
    {"capsule origin inside the cylinder", kStanding, {0, 1, 0.1f}, {0, 0, 1}, kInf, true, 0, {0, 1, 0.1f}, {0, 0, -1}},
    {"capsule origin inside a cap", kStanding, {0, 1.9f, 0}, {1, 0, 0}, kInf, true, 0, {0, 1.9f, 0}, {-1, 0, 0}},
    {"capsule lying, end cap", kLying, {3, 0, -5}, {0, 0, 1}, kInf, true, 4, {3, 0, -1}, {0, 0, -1}},
    {"capsule lying, cap from above",
     kLying,
     {3, 5, 0.85f},
     {0, -1, 0},
     kInf,
     true,
     4.7708712f,
     {3, 0.2291288f, 0.85f},
     {0, 0.9165151f, 0.4f}},
    {"capsule lying, beside", kLying, {3.2501f, 5, 0}, {0, -1, 0}, kInf, false, 0, {}, {}},
    {"capsule shorter than its caps is a sphere",
     CapsuleShape::FromLocal({}, 1, 1, CapsuleDirection::Y, {}, Quaternion::identity()),
     {0, 0, -5},
     {0, 0, 1},
     kInf,
     true,
     4,
     {0, 0, -1},
     {0, 0, -1}},
};

} // namespace

// The row's name is printed with each failure, since all rows share the same few assertions.
TEST(ColliderShapeTest, RaycastTable) {
    for (const RayCase& c : kRayCases) {
        ShapeRayHit hit;
        const bool got = Raycast(c.shape, c.origin, c.direction, c.maxDistance, hit);
        // A wrong hit or miss ends the whole test, so later rows go unchecked until it is mended.
        // The comparisons below only record a failure and go on.
        ASSERT_EQ(got, c.hit) << c.name;
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, kTol) << c.name;
        ExpectNear(hit.point, c.point, c.name);
        ExpectNear(hit.normal, c.normal, c.name);
    }
}

namespace {

// Independent answers: sphere tracing of exact signed distance functions, in doubles. The march
// never steps past the surface, so where it converges is the first hit.
struct D3 {
    double x = 0, y = 0, z = 0;
};
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Len(D3 a) { return std::sqrt(Dot(a, a)); }
// Widening a float to a double is exact, so the reference works on the very same shape and ray as
// the library.
D3 ToD(Vector3 v) { return {v.x, v.y, v.z}; }

// p in the frame of a box turned by q (rotates by q's conjugate).
D3 IntoFrame(Quaternion q, D3 p) {
    // A float quaternion has unit length only to about seven digits. Dividing by the length in
    // doubles keeps that error from scaling the reference point; the quaternion must not be zero.
    const double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    // Negating the vector part gives the conjugate, which is the inverse of a unit rotation.
    const D3 u{-q.x / n, -q.y / n, -q.z / n};
    const double w = q.w / n;
    // The usual short form of rotating by a unit quaternion: t = 2(u x p), then p + w t + u x t.
    // For a yaw of 90 degrees and p = (1, 0, 0), u is (0, -0.7071, 0) and t is (0, 0, 1.4142), so
    // the result is (1, 0, 1) + (-1, 0, 0) = (0, 0, 1): world x is the box's local z.
    const D3 t = Cross(u, p) * 2.0;
    return p + t * w + Cross(u, t);
}

// Negative inside, zero on the surface, positive outside, and equal to the true distance rather
// than a bound on it. Trace needs that to step without passing the surface, and the overlap checks
// need it to compare directly with a radius.
double SignedDistance(const ColliderShape& shape, D3 p) {
    if (const auto* b = std::get_if<BoxShape>(&shape)) {
        const D3 l = IntoFrame(b->rotation, p - ToD(b->center));
        // How far the point lies beyond the faces on each axis; a negative value means it is
        // between that pair of faces.
        const D3 q{std::fabs(l.x) - b->halfExtents.x, std::fabs(l.y) - b->halfExtents.y,
                   std::fabs(l.z) - b->halfExtents.z};
        const D3 outside{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
        // Only one of the two terms is non-zero. For half extents of 1, the point (2, 2, 0) gives
        // q = (1, 1, -1) and a distance of 1.4142 to the edge. The point (0.5, 0, 0) gives q =
        // (-0.5, -1, -1), whose largest value says the nearest face is 0.5 away, hence -0.5.
        return Len(outside) + std::min(std::max({q.x, q.y, q.z}), 0.0);
    }
    if (const auto* s = std::get_if<SphereShape>(&shape)) return Len(p - ToD(s->center)) - s->radius;
    const auto& c = std::get<CapsuleShape>(shape);
    const D3 a = ToD(c.point0), ab = ToD(c.point1) - a;
    // Projects the point onto the segment and clamps to its ends, which is what makes the caps
    // round. The two end points must differ, because the squared segment length is the divisor.
    const double t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0, 1.0);
    return Len(p - (a + ab * t)) - c.radius;
}

// What the reference march found. The library reports both Inside and Hit as a hit, so callers
// compare against Miss. The distance carries information only for Hit.
struct Traced {
    enum { Miss, Inside, Hit } kind = Miss;
    double distance = 0;
};

// The direction must have unit length: each step adds a distance to t, and a longer direction
// would carry the march through the surface. From z = -5 towards a unit sphere at the origin, the
// first step is 4 and the second finds the surface, giving Hit at 4.
Traced Trace(const ColliderShape& shape, D3 o, D3 d) {
    // Strictly below zero, so an origin exactly on the surface goes on to the loop and becomes a
    // Hit at distance 0.
    if (SignedDistance(shape, o) < 0) return {Traced::Inside, 0};
    double t = 0;
    // A ray that skims past a shape takes many tiny steps, hence the large step limit. The
    // distance limit lies beyond all the shapes here, as origin and surface are less than 25
    // apart. Running into either limit counts as a miss.
    for (int i = 0; i < 1000000 && t < 100; ++i) {
        const double step = SignedDistance(shape, o + d * t);
        if (step < 1e-9) return {Traced::Hit, t};
        t += step;
    }
    return {};
}

// Central differences of the signed distance. The distance grows outwards, so the result is the
// outward normal, and scaling to unit length makes dividing by 2h needless. Use it only at smooth
// surface points: at a sphere's centre, for instance, the differences cancel and the length is
// zero.
D3 Gradient(const ColliderShape& shape, D3 p) {
    constexpr double h = 1e-6;
    auto f = [&](D3 q) { return SignedDistance(shape, q); };
    const D3 g{f(p + D3{h, 0, 0}) - f(p - D3{h, 0, 0}), f(p + D3{0, h, 0}) - f(p - D3{0, h, 0}),
               f(p + D3{0, 0, h}) - f(p - D3{0, 0, h})};
    return g * (1.0 / Len(g));
}

// Near an edge of a box the normal is one of two faces'; leave those points out of the normal check.
bool NearBoxEdge(const ColliderShape& shape, D3 p) {
    const auto* b = std::get_if<BoxShape>(&shape);
    // Only boxes have edges. A capsule's normal runs on smoothly from side to cap, so its seam
    // needs no exception.
    if (!b) return false;
    const D3 l = IntoFrame(b->rotation, p - ToD(b->center));
    // Counts the axes on which the point is within 0.001 of a face. With half extents of 1, local
    // (1, 0.5, 0) counts one face, and (1, 0.9995, 0) counts two and is left out. The margin is
    // far wider than the step in Gradient, so its samples never straddle an edge that was let
    // through.
    const int faces = (std::fabs(l.x) > b->halfExtents.x - 1e-3) + (std::fabs(l.y) > b->halfExtents.y - 1e-3) +
                      (std::fabs(l.z) > b->halfExtents.z - 1e-3);
    return faces >= 2;
}

// Kind 0 is a box, 1 a sphere and anything else a capsule. Sizes start at 0.05, so no shape is
// flat or a point; those cases are left to the tables. The standard library is free to choose how
// a distribution turns the generator's output into floats, so a reported index names the same
// shape only within one toolchain.
ColliderShape RandomShape(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<float> pos(-3, 3), size(0.05f, 2), angle(0, 360);
    switch (kind) {
    case 0:
        return BoxShape{{pos(rng), pos(rng), pos(rng)},
                        Quaternion::Euler(angle(rng), angle(rng), angle(rng)),
                        {size(rng), size(rng), size(rng)}};
    case 1:
        return SphereShape{{pos(rng), pos(rng), pos(rng)}, size(rng)};
    default:
        // The ends are drawn independently, so capsules come out at any slant, from stubby to much
        // longer than they are wide.
        return CapsuleShape{{pos(rng), pos(rng), pos(rng)}, {pos(rng), pos(rng), pos(rng)}, size(rng) * 0.5f};
    }
}

} // namespace

// Compares 3000 rays for each kind of shape with the march in Trace.
TEST(ColliderShapeTest, RaycastAgreesWithSphereTracing) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> far(-8, 8), near(-2.5f, 2.5f);
    for (int kind = 0; kind < 3; ++kind) {
        // Reset for each kind, so that a kind with too few hits cannot hide behind the others.
        int hits = 0, misses = 0, insides = 0;
        for (int i = 0; i < 3000; ++i) {
            const ColliderShape shape = RandomShape(rng, kind);
            const Vector3 center = BoundsOf(shape).center();
            // Every fourth ray starts close to the shape, often inside it.
            const Vector3 origin = i % 4 == 0 ? center + Vector3{near(rng), near(rng), near(rng)} * 0.4f
                                              : Vector3{far(rng), far(rng), far(rng)};
            // Aiming near the centre rather than at it gives a mix of solid hits, glancing hits
            // and misses.
            const Vector3 aim = center + Vector3{near(rng), near(rng), near(rng)};
            // Trace relies on this being a unit vector, and the inside check below uses its
            // negative as the expected normal.
            const Vector3 dir = (aim - origin).normalized();
            const std::string where = "shape kind " + std::to_string(kind) + " ray " + std::to_string(i);

            const Traced expected = Trace(shape, ToD(origin), ToD(dir));
            ShapeRayHit hit;
            const bool got = Raycast(shape, origin, dir, kInf, hit);
            ASSERT_EQ(got, expected.kind != Traced::Miss) << where;
            if (!got) {
                ++misses;
                continue;
            }
            // From inside, the distance must be exactly 0, not merely near it, and the normal must
            // face back along the ray.
            if (expected.kind == Traced::Inside) {
                ++insides;
                EXPECT_EQ(hit.distance, 0) << where;
                ExpectNear(hit.normal, dir * -1, where);
                continue;
            }
            ++hits;
            EXPECT_NEAR(hit.distance, expected.distance, kTol) << where;
            // Built from the reference distance and not from hit.point, so an error in the
            // library's answer cannot leak into the expected point or normal.
            const D3 p = ToD(origin) + ToD(dir) * expected.distance;
            ExpectNear(hit.point, {float(p.x), float(p.y), float(p.z)}, where);
            if (!NearBoxEdge(shape, p)) {
                const D3 n = Gradient(shape, p);
                ExpectNear(hit.normal, {float(n.x), float(n.y), float(n.z)}, where);
            }
        }
        // The rays are aimed so that all three outcomes are well represented.
        EXPECT_GT(hits, 500) << kind;
        EXPECT_GT(misses, 500) << kind;
        EXPECT_GT(insides, 20) << kind;
    }
}

namespace {

// One shape against one sphere.
struct SphereCase {
    const char* name;
    ColliderShape shape;
    Vector3 center;
    float radius;
    bool overlaps;
};

// The near-contact rows bracket an irrational limit. The turned box reaches x = 1.41421, which
// leaves a gap of 0.58579 to x = 2, between 0.5857 and 0.5858. The cap row is 0.78102 from the
// segment's end (0, 1.5, 0), and less the radius of 0.5 that is 0.28102, between 0.2809 and
// 0.2811.
const SphereCase kSphereCases[] = {
    {"box face, touching", Box({}, {1, 1, 1}), {2, 0, 0}, 1, true},
    {"box face, apart", Box({}, {1, 1, 1}), {2, 0, 0}, 0.9999f, false},
    {"box corner, touching", Box({}, {1, 1, 1}), {2, 2, 2}, 1.7321f, true},
    {"box corner, apart", Box({}, {1, 1, 1}), {2, 2, 2}, 1.732f, false},
    {"box edge, touching", Box({}, {1, 1, 1}), {2, 2, 0}, 1.4143f, true},
    {"box edge, apart", Box({}, {1, 1, 1}), {2, 2, 0}, 1.4142f, false},
    {"sphere inside a box", Box({}, {1, 1, 1}), {0.1f, 0.2f, 0.3f}, 0.1f, true},
    {"box inside a sphere", Box({}, {1, 1, 1}), {0, 0, 0}, 10, true},
    {"box turned 45, corner touching", Box({}, {1, 1, 1}, kYaw45), {2, 0, 0}, 0.5858f, true},
    {"box turned 45, corner apart", Box({}, {1, 1, 1}, kYaw45), {2, 0, 0}, 0.5857f, false},
    {"spheres touching", SphereShape{{0, 0, 0}, 1}, {0, 3, 0}, 2, true},
    {"spheres apart", SphereShape{{0, 0, 0}, 1}, {0, 3, 0}, 1.9999f, false},
    {"capsule top, touching", kStanding, {0, 2.5f, 0}, 0.5f, true},
    {"capsule top, apart", kStanding, {0, 2.5f, 0}, 0.4999f, false},
    {"capsule side, touching", kStanding, {1, 1, 0}, 0.5f, true},
    {"capsule side, apart", kStanding, {1, 1, 0}, 0.4999f, false},
    {"capsule cap off the axis, touching", kStanding, {0.6f, 2, 0}, 0.2811f, true},
    {"capsule cap off the axis, apart", kStanding, {0.6f, 2, 0}, 0.2809f, false},
    {"point sphere on a box face", Box({}, {1, 1, 1}), {1, 0.5f, 0.5f}, 0, true},
};

} // namespace

TEST(ColliderShapeTest, OverlapsSphereTable) {
    for (const SphereCase& c : kSphereCases)
        EXPECT_EQ(OverlapsSphere(c.shape, c.center, c.radius), c.overlaps) << c.name;
}

TEST(ColliderShapeTest, OverlapsSphereAgreesWithSignedDistance) {
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> pos(-5, 5), radius(0, 2);
    for (int i = 0; i < 6000; ++i) {
        const ColliderShape shape = RandomShape(rng, i % 3);
        const Vector3 c{pos(rng), pos(rng), pos(rng)};
        const float r = radius(rng);
        // There is no tolerance here, so this relies on no drawn sphere coming within float
        // rounding of just touching. Another seed or more rounds could bring up such a case.
        EXPECT_EQ(OverlapsSphere(shape, c, r), SignedDistance(shape, ToD(c)) <= r) << i;
    }
}

namespace {

// Two shapes and whether they meet; the test asks in both orders, so a row need not be repeated
// the other way round.
struct PairCase {
    const char* name;
    ColliderShape a;
    ColliderShape b;
    bool overlaps;
};

// The roll leaves a box's z edges level and the pitch its x edges. Stacked in y, the two boxes
// therefore face each other with single edges at right angles.
const Quaternion kRoll45 = Quaternion::Euler(0, 0, 45);
const Quaternion kPitch45 = Quaternion::Euler(45, 0, 0);

// Takes the ends of the inner segment directly, where FromLocal works from a full height. The
// surface reaches r beyond each end.
CapsuleShape Capsule(Vector3 p0, Vector3 p1, float r) { return {p0, p1, r}; }

// Limits behind the close pairs: a turned box's corner meets a face at 1 + 1.41421 = 2.41421, and
// crossed edges meet at twice 1.41421 = 2.82843. A capsule along the edge from (1.5, 1.5) needs a
// radius of 0.70711, and one on the line x + y = 4 needs 1.41421 to reach the edge at (1, 1).
const PairCase kPairCases[] = {
    {"boxes face to face", Box({}, {1, 1, 1}), Box({2, 0, 0}, {1, 1, 1}), true},
    {"boxes a hair apart", Box({}, {1, 1, 1}), Box({2.0001f, 0, 0}, {1, 1, 1}), false},
    {"box corner on a face", Box({}, {1, 1, 1}), Box({2.4142f, 0, 0}, {1, 1, 1}, kYaw45), true},
    {"box corner short of a face", Box({}, {1, 1, 1}), Box({2.4143f, 0, 0}, {1, 1, 1}, kYaw45), false},
    // Crossed edges: only an axis across both edges separates these.
    {"box edges crossed, touching", Box({}, {1, 1, 1}, kRoll45), Box({0, 2.8284f, 0}, {1, 1, 1}, kPitch45), true},
    {"box edges crossed, apart", Box({}, {1, 1, 1}, kRoll45), Box({0, 2.8285f, 0}, {1, 1, 1}, kPitch45), false},
    {"box inside a box", Box({}, {5, 5, 5}), Box({1, 1, 1}, {1, 1, 1}, kYaw45), true},
    {"box and capsule side by side", Box({}, {1, 1, 1}), Capsule({1.5f, 0, -3}, {1.5f, 0, 3}, 0.5f), true},
    {"box and capsule a hair apart", Box({}, {1, 1, 1}), Capsule({1.5001f, 0, -3}, {1.5001f, 0, 3}, 0.5f), false},
    {"capsule along a box edge, touching", Box({}, {1, 1, 1}), Capsule({1.5f, 1.5f, -3}, {1.5f, 1.5f, 3}, 0.7072f),
     true},
    {"capsule along a box edge, apart", Box({}, {1, 1, 1}), Capsule({1.5f, 1.5f, -3}, {1.5f, 1.5f, 3}, 0.7070f), false},
    {"capsule across a box edge, touching", Box({}, {1, 1, 1}), Capsule({3, 1, 0}, {1, 3, 0}, 1.4143f), true},
    {"capsule across a box edge, apart", Box({}, {1, 1, 1}), Capsule({3, 1, 0}, {1, 3, 0}, 1.4142f), false},
    {"capsule end near a box corner, touching", Box({}, {1, 1, 1}), Capsule({2, 2, 2}, {3, 3, 3}, 1.7321f), true},
    {"capsule end near a box corner, apart", Box({}, {1, 1, 1}), Capsule({2, 2, 2}, {3, 3, 3}, 1.732f), false},
    {"capsule through a box", Box({}, {1, 1, 1}), Capsule({-5, 0.2f, 0}, {5, 0.2f, 0}, 0.01f), true},
    {"capsule end inside a box", Box({}, {1, 1, 1}, kYaw45), Capsule({0, 0, 0}, {0, 9, 0}, 0.01f), true},
    {"capsule and box are symmetric", Capsule({1.5f, 1.5f, -3}, {1.5f, 1.5f, 3}, 0.7070f), Box({}, {1, 1, 1}), false},
    {"capsules side by side", kStanding, Capsule({1, 0.5f, 0}, {1, 1.5f, 0}, 0.5f), true},
    {"capsules a hair apart", kStanding, Capsule({1.0001f, 0.5f, 0}, {1.0001f, 1.5f, 0}, 0.5f), false},
    {"capsules crossed, touching", Capsule({-3, 0, 0}, {3, 0, 0}, 0.5f), Capsule({0, 1, -3}, {0, 1, 3}, 0.5f), true},
    {"capsules crossed, apart", Capsule({-3, 0, 0}, {3, 0, 0}, 0.5f), Capsule({0, 1.0001f, -3}, {0, 1.0001f, 3}, 0.5f),
     false},
    {"capsules end to end", Capsule({0, 0, 0}, {0, 1, 0}, 0.5f), Capsule({0, 2, 0}, {0, 5, 0}, 0.5f), true},
    {"sphere and box", SphereShape{{2, 0, 0}, 1}, Box({}, {1, 1, 1}), true},
    {"box and sphere", Box({}, {1, 1, 1}), SphereShape{{2, 0, 0}, 0.9999f}, false},
    {"sphere and capsule", SphereShape{{0, 2.5f, 0}, 0.5f}, kStanding, true},
    {"spheres", SphereShape{{0, 0, 0}, 1}, SphereShape{{0, 0, 2.0001f}, 1}, false},
};

// Independent tests for the random comparison.

// Closest approach of a convex function on [0, 1] by golden-section search.
template <class F>
double MinimumOnUnit(F f) {
    // The golden ratio's inverse, about 0.618. With it one of the two inner points can be used
    // again after each cut, so a round costs one call of f. Eighty rounds shrink the interval by
    // more than 1e16.
    const double g = (std::sqrt(5.0) - 1) / 2;
    double lo = 0, hi = 1;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 80; ++i) {
        // For a convex f the minimum cannot lie beyond the higher of the two inner points, so that
        // end is cut off. The order of the assignments matters, as the old x1 must be saved in x2
        // before it is replaced. From 0.382 and 0.618, keeping the left part gives hi = 0.618, x2
        // = 0.382 and x1 = 0.236.
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = f(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = f(x2);
        }
    }
    // The search only closes in on an end of the interval without evaluating it, so both ends are
    // added for minima that lie there.
    return std::min({f(0), f(1), f1, f2});
}

// Clips the segment, as a parameter range from 0 to 1, against the three pairs of faces in the
// box's frame. It meets the solid box if some of the range is left, so a segment wholly inside
// counts, and so does a single touching point.
bool SegmentMeetsBox(D3 p0, D3 p1, const BoxShape& box) {
    const D3 a = IntoFrame(box.rotation, p0 - ToD(box.center));
    const D3 b = IntoFrame(box.rotation, p1 - ToD(box.center));
    double lo = 0, hi = 1;
    const double h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    const double pa[3] = {a.x, a.y, a.z}, pd[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the segment is between them along its whole length or
        // not at all, and dividing would be by zero.
        if (pd[i] == 0) {
            if (std::fabs(pa[i]) > h[i]) return false;
            continue;
        }
        // For a half extent of 1 and a segment from -3 to 3 this gives t0 = 2/6 and t1 = 4/6. A
        // segment running the other way yields them in reverse, hence the swap.
        double t0 = (-h[i] - pa[i]) / pd[i], t1 = (h[i] - pa[i]) / pd[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0), hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

// Corners and edges of a box in the world.
void BoxCorners(const BoxShape& b, D3 out[8]) {
    // Bits 1, 2 and 4 of the index choose the positive side in x, y and z. Two corners whose
    // indices differ in one bit therefore share an edge, which BoxesMeet depends on.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? b.halfExtents.x : -b.halfExtents.x, (i & 2) ? b.halfExtents.y : -b.halfExtents.y,
                            (i & 4) ? b.halfExtents.z : -b.halfExtents.z};
        out[i] = ToD(b.center + b.rotation * local);
    }
}

// Two convex boxes meet when an edge of one meets the other (this covers corners inside).
bool BoxesMeet(const BoxShape& a, const BoxShape& b) {
    // Both directions are needed: an edge of one box can pierce a face of the other while none of
    // the other's edges reaches the first.
    for (int pass = 0; pass < 2; ++pass) {
        const BoxShape& x = pass == 0 ? a : b;
        const BoxShape& y = pass == 0 ? b : a;
        D3 c[8];
        BoxCorners(x, c);
        // Going only from a clear bit to the set one visits each of the 12 edges once; corner 1
        // with bit 2, for example, is the edge from corner 1 to corner 3.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(i & bit) && SegmentMeetsBox(c[i], c[i | bit], y)) return true;
    }
    return false;
}

bool IndependentOverlap(const ColliderShape& a, const ColliderShape& b) {
    // Spheres are settled first, as a centre distance against a radius. Past these two lines only
    // boxes and capsules remain.
    if (const auto* s = std::get_if<SphereShape>(&b)) return SignedDistance(a, ToD(s->center)) <= s->radius;
    if (const auto* s = std::get_if<SphereShape>(&a)) return SignedDistance(b, ToD(s->center)) <= s->radius;
    if (std::holds_alternative<BoxShape>(a) && std::holds_alternative<BoxShape>(b))
        return BoxesMeet(std::get<BoxShape>(a), std::get<BoxShape>(b));
    // A capsule is a sphere swept along its segment; the distance from the other shape is convex
    // along it.
    const auto& cap = std::holds_alternative<CapsuleShape>(a) ? std::get<CapsuleShape>(a) : std::get<CapsuleShape>(b);
    // When both are capsules, a is the one swept and b the one measured against.
    const ColliderShape& other = std::holds_alternative<CapsuleShape>(a) ? b : a;
    const D3 p0 = ToD(cap.point0), d = ToD(cap.point1) - p0;
    // The smallest distance from the segment to the other shape, compared with the capsule's
    // radius. It is negative when the segment enters the other shape, so deep overlaps pass too.
    return MinimumOnUnit([&](double t) { return SignedDistance(other, p0 + d * t); }) <= cap.radius;
}

} // namespace

// Asks each pair in both orders, so the answer may not depend on which shape comes first.
TEST(ColliderShapeTest, ShapesOverlapTable) {
    for (const PairCase& c : kPairCases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlaps) << c.name;
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(ColliderShapeTest, ShapesOverlapAgreesWithIndependentTests) {
    std::mt19937 rng(4242);
    int overlapping = 0;
    for (int i = 0; i < 3000; ++i) {
        const ColliderShape a = RandomShape(rng, i % 3);
        // Dividing by 3 first makes the second kind change at a third of the pace, so every nine
        // rounds cover all nine ordered pairs of kinds. Round 5, for example, sets a capsule
        // against a sphere.
        const ColliderShape b = RandomShape(rng, (i / 3) % 3);
        const bool expected = IndependentOverlap(a, b);
        overlapping += expected;
        EXPECT_EQ(ShapesOverlap(a, b), expected) << "pair " << i;
    }
    // Between a fifth and four fifths of the pairs must overlap; otherwise a function that nearly
    // always gave one answer could look right.
    EXPECT_GT(overlapping, 600);
    EXPECT_LT(overlapping, 2400);
}

TEST(ColliderShapeTest, BoundsHoldTheShape) {
    const Aabb box = BoundsOf(Box({1, 0, 0}, {1, 2, 1}, kYaw45));
    // Turned 45 degrees, half extents of 1 in x and z reach kS + kS along each world axis, while y
    // keeps its 2.
    ExpectNear(box.min, {1 - 2 * kS, -2, -2 * kS}, "turned box min");
    ExpectNear(box.max, {1 + 2 * kS, 2, 2 * kS}, "turned box max");
    const Aabb sphere = BoundsOf(SphereShape{{1, 2, 3}, 2});
    ExpectNear(sphere.min, {-1, 0, 1}, "sphere min");
    ExpectNear(sphere.max, {3, 4, 5}, "sphere max");
    const Aabb capsule = BoundsOf(kStanding);
    ExpectNear(capsule.min, {-0.5f, 0, -0.5f}, "capsule min");
    ExpectNear(capsule.max, {0.5f, 2, 0.5f}, "capsule max");

    // Every surface point a ray finds lies in the bounds.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 3000; ++i) {
        const ColliderShape shape = RandomShape(rng, i % 3);
        // Widened a little because a hit point found from 50 units away carries float rounding and
        // may land just outside the exact bounds.
        const Aabb b = BoundsOf(shape).Expanded(1e-4f);
        const Vector3 dir = Vector3{u(rng), u(rng), u(rng)}.normalized();
        ShapeRayHit hit;
        // Starting 50 units back puts the origin outside every shape drawn here, so a hit lies on
        // the surface and is not the origin itself.
        if (Raycast(shape, b.center() - dir * 50, dir, kInf, hit)) {
            // Contains is given a box, so the point goes in as one with no size.
            EXPECT_TRUE(b.Contains({hit.point, hit.point})) << i;
        }
    }
}

TEST(ColliderShapeTest, CollidersInObjectSpace) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0); // forward turns to the right
    // The mirrored scale moves the centre to z = -3, the yaw turns that to x = -3, and the
    // position of 5 brings it to 2. The half extents ignore the sign: 1 times 3 is 3, not -3.
    const BoxShape box = BoxShape::FromLocal({0, 0, 1}, {2, 2, 2}, {5, 0, 0}, yaw90, {1, 1, -3});
    ExpectNear(box.center, {2, 0, 0}, "box center");
    ExpectNear(box.halfExtents, {1, 1, 3}, "box half extents");

    // The offset scales with its own axis, 1 * 3 + 1 = 4, but a sphere has to stay round, so its
    // radius takes the largest scale: 0.5 * 3 = 1.5.
    const SphereShape sphere = SphereShape::FromLocal({0, 1, 0}, 0.5f, {1, 1, 1}, Quaternion::identity(), {1, 3, 2});
    ExpectNear(sphere.center, {1, 4, 1}, "sphere center");
    EXPECT_NEAR(sphere.radius, 1.5f, kTol);

    // The height takes the scale along the capsule, 4 * 2 = 8, and the radius becomes 0.5 * 3 =
    // 1.5. The segment then reaches 8 / 2 - 1.5 = 2.5 to either side.
    const CapsuleShape scaled =
        CapsuleShape::FromLocal({}, 0.5f, 4, CapsuleDirection::X, {}, Quaternion::identity(), {2, 1, 3});
    EXPECT_NEAR(scaled.radius, 1.5f, kTol);
    ExpectNear(scaled.point0, {-2.5f, 0, 0}, "scaled capsule end");
    ExpectNear(scaled.point1, {2.5f, 0, 0}, "scaled capsule end");

    // Rolled 90 degrees, a standing capsule lies along -X.
    const CapsuleShape rolled =
        CapsuleShape::FromLocal({0, 1, 0}, 0.25f, 1.5f, CapsuleDirection::Y, {0, 3, 0}, Quaternion::Euler(0, 0, 90));
    // The centre (0, 1, 0) rolls to (-1, 0, 0) and moves up to y = 3. The half segment is 0.75 -
    // 0.25 = 0.5, so the ends lie at x = -0.5 and -1.5, with point0 still the end that was lowest
    // before the roll.
    ExpectNear(rolled.point0, {-0.5f, 3, 0}, "rolled capsule end");
    ExpectNear(rolled.point1, {-1.5f, 3, 0}, "rolled capsule end");
}

TEST(ColliderShapeTest, ClosestPoints) {
    const ColliderShape box = Box({}, {1, 1, 1}, kYaw45);
    // The turned box points a vertical edge along +x, 2 * kS = 1.4142 from the centre.
    ExpectNear(ClosestPoint(box, {5, 0, 0}), {2 * kS, 0, 0}, "box corner");
    // A point inside is its own closest point; it is not pushed out to the surface.
    ExpectNear(ClosestPoint(box, {0.1f, 0.2f, 0.3f}), {0.1f, 0.2f, 0.3f}, "inside the box");
    ExpectNear(ClosestPoint(SphereShape{{0, 1, 0}, 2}, {0, 1, 5}), {0, 1, 2}, "sphere");
    ExpectNear(ClosestPoint(kStanding, {0, 10, 0}), {0, 2, 0}, "capsule cap");
    ExpectNear(ClosestPoint(kStanding, {3, 1, 0}), {0.5f, 1, 0}, "capsule side");
}

// A valid shape yields an empty optional. The messages are compared word for word, so rewording
// one means changing it here too.
TEST(ColliderShapeTest, ShapeProblemsAreNamed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(ShapeProblem(Box({}, {1, 1, 1})));
    EXPECT_FALSE(ShapeProblem(Box({}, {0, 0, 0}))); // a point is allowed
    // The empty fallback turns a missing problem into an ordinary failed comparison instead of
    // reading an empty optional.
    EXPECT_EQ(ShapeProblem(Box({}, {1, -1, 1})).value_or(""), "box half extents are negative");
    EXPECT_EQ(ShapeProblem(Box({nan, 0, 0}, {1, 1, 1})).value_or(""), "box center is not a finite point");
    EXPECT_EQ(ShapeProblem(Box({}, {1, 1, 1}, {0, 0, 0, 0})).value_or(""), "box rotation is not a rotation");
    EXPECT_EQ(ShapeProblem(SphereShape{{}, -1}).value_or(""), "sphere radius is negative or not finite");
    EXPECT_EQ(ShapeProblem(CapsuleShape{{}, {0, kInf, 0}, 1}).value_or(""), "capsule end point is not a finite point");
}
