/*
 * Runs PhysicsWorld on its own with hand-placed shapes, so that expected distances, orders and
 * events can be worked out on paper. A collider goes in as a ColliderDesc and comes back as a
 * ColliderId, whose slot may be reused while its serial tells age; ties and result orders are
 * decided by serial. Ray and sphere queries answer from the world as it stands at the call,
 * whereas trigger events arise when StepTriggers compares the present overlaps with those of the
 * step before. One long random test checks the queries against a plain loop over every collider,
 * with a mirror kept in step with each change made to the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace platform;

namespace {

// As a maximum distance this means a ray without end; as a direction component it makes the ray
// invalid.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Leaves enabled and user at their defaults. The tests query colliders straight after adding them,
// so they depend on enabled starting out true.
ColliderDesc Desc(ColliderShape shape, int layer = 0, bool isTrigger = false, bool isStatic = false) {
    ColliderDesc d;
    d.shape = shape;
    d.layer = layer;
    d.isTrigger = isTrigger;
    d.isStatic = isStatic;
    return d;
}

// The size is a half extent: with the default 0.5, a cube centred at z = 5 has its faces at z =
// 4.5 and 5.5.
BoxShape Cube(Vector3 center, float half = 0.5f) { return {center, Quaternion::identity(), {half, half, half}}; }

// What the world must answer, found by testing every collider.
struct Expected {
    // While this is false the other fields mean nothing; the first collider that passes the
    // filters and is struck fills them whatever its distance.
    bool hit = false;
    ShapeRayHit h;
    std::uint32_t serial = 0;
    ColliderId id;
};

// The test's own record of one collider. It outlives removal: desc is kept so that the same
// collider can be added again, at which point id is replaced by a new one.
struct Mirror {
    ColliderId id;
    // The shape here has to be the one the world stores, read back with GetShape, because results
    // are compared for exact equality.
    ColliderDesc desc;
    bool live = false;
};

// Tests each shape with the free Raycast function and uses no tree, so a fault in the tree search
// cannot hide in the expected answer. The full maxDistance is passed every time instead of the
// best distance so far, which keeps the result independent of the order of the list.
Expected BruteForceRaycast(const std::vector<Mirror>& all, Vector3 o, Vector3 d, float maxDistance, std::uint32_t mask,
                           bool triggers) {
    Expected e;
    for (const Mirror& m : all) {
        // The same filters a world query applies: existing, enabled, layer bit in the mask, and
        // triggers only on request. The shift needs a layer within 0..31, the range the world
        // enforces.
        if (!m.live || !m.desc.enabled || !(mask & (1u << m.desc.layer)) || (m.desc.isTrigger && !triggers)) continue;
        ShapeRayHit h;
        if (!Raycast(m.desc.shape, o, d, maxDistance, h)) continue;
        // At exactly equal distances the lower serial, meaning the older collider, wins. Position
        // in the list cannot stand in for age, since a collider added again keeps its place but
        // gets a newer serial.
        if (!e.hit || h.distance < e.h.distance || (h.distance == e.h.distance && m.id.serial < e.serial)) {
            e.hit = true;
            e.h = h;
            e.serial = m.id.serial;
            e.id = m.id;
        }
    }
    return e;
}

} // namespace

// Boxes go in shuffled, so an answer that followed insertion order instead of distance would be
// caught.
TEST(PhysicsWorldTest, FirstHitIsTheNearestWhateverTheOrderAdded) {
    PhysicsWorld world;
    std::vector<int> order(20);
    for (int i = 0; i < 20; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    // Indexed by the box's place along z, not by when it was added, so boxAt[0] is the nearest one
    // to the origin.
    std::vector<ColliderId> boxAt(20);
    // Box k sits at z = 5k + 5 on layer k % 4.
    for (int k : order) boxAt[k] = world.AddCollider(Desc(Cube({0, 0, 5.0f * k + 5}), k % 4));

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.colliderId, boxAt[0]);
    // Box 0 is centred at z = 5 with half extent 0.5, so its near face is at 4.5.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);

    // Masks skip layers: layer 2 only finds box 2, then 6, ...
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, 1u << 2, hit));
    EXPECT_EQ(hit.colliderId, boxAt[2]);
    // Starting at z = 16 leaves box 2 behind, as it ends at 15.5. The next box on layer 2 is box
    // 6, centred at z = 35.
    ASSERT_TRUE(world.Raycast({0, 0, 16}, {0, 0, 1}, kInf, 1u << 2, hit));
    EXPECT_EQ(hit.colliderId, boxAt[6]);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, 1u << 7, hit)); // nobody on layer 7
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, 0, hit));

    // From the far end looking back.
    ASSERT_TRUE(world.Raycast({0, 0, 200}, {0, 0, -1}, kInf, PhysicsWorld::kAllLayers, hit));
    // Box 19 is centred at z = 100. The ray meets its far face at 100.5, whose normal points back
    // along +z.
    EXPECT_EQ(hit.colliderId, boxAt[19]);
    EXPECT_FLOAT_EQ(hit.normal.z, 1);

    // Max distance is inclusive.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.49f, PhysicsWorld::kAllLayers, hit));
    // The near face is exactly 4.5 away, so this limit just reaches it.
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.5f, PhysicsWorld::kAllLayers, hit));
}

TEST(PhysicsWorldTest, TiesGoToTheOldestCollider) {
    PhysicsWorld world;
    const ColliderId a = world.AddCollider(Desc(Cube({0, 0, 5})));
    // The sphere's front is at 5 - 0.5 = 4.5, the same as the cube's near face, which makes the
    // two distances equal.
    const ColliderId b = world.AddCollider(Desc(SphereShape{{0, 0, 5}, 0.5f})); // same front point
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.colliderId, a);

    // A newer collider in the freed slot is younger than b, though its slot comes first.
    world.RemoveCollider(a);
    const ColliderId c = world.AddCollider(Desc(Cube({0, 0, 5})));
    // Confirms that the slot really was reused; otherwise the next check would not tell slot order
    // from age order.
    EXPECT_EQ(c.slot, a.slot);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.colliderId, b);

    // Several colliders around the origin all report distance 0; the oldest still wins.
    ASSERT_TRUE(world.Raycast({0, 0, 5}, {0, 1, 0}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.colliderId, b);
    EXPECT_EQ(hit.distance, 0);
    // A ray that starts inside a shape has no surface to take a normal from, so it reports the
    // reverse of its own direction.
    EXPECT_EQ(hit.normal, Vector3(0, -1, 0));
}

TEST(PhysicsWorldTest, TriggersAndDisabledColliders) {
    PhysicsWorld world;
    int owner = 0;
    ColliderDesc zone = Desc(Cube({0, 0, 3}), 1, true);
    // The world hands this pointer back in the hit, which is how a caller gets from a collider to
    // its owner.
    zone.user = &owner;
    const ColliderId trigger = world.AddCollider(zone);
    const ColliderId wall = world.AddCollider(Desc(Cube({0, 0, 6}), 1));
    RaycastHit hit;

    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.colliderId, wall); // triggers are ignored by default
    ASSERT_TRUE(
        world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.colliderId, trigger);
    EXPECT_EQ(hit.user, &owner);
    // Asked for triggers, a mask still applies to them.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, 1u << 0 | 1u << 2, hit, QueryTriggerInteraction::Collide) ==
                false);

    world.SetEnabled(wall, false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_TRUE(world.OverlapSphere({0, 0, 6}, 1).empty());
    world.SetEnabled(wall, true);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));

    // Changing a collider's kind and layer takes effect at once.
    world.SetTrigger(trigger, false);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.colliderId, trigger);
    world.SetLayer(trigger, 5);
    // With the former trigger now on layer 5, a mask of layer 1 passes over it to the wall behind.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kInf, 1u << 1, hit));
    EXPECT_EQ(hit.colliderId, wall);
    EXPECT_EQ(world.GetLayer(trigger), 5);
}

TEST(PhysicsWorldTest, RaysThatCannotHitAnything) {
    PhysicsWorld world;
    // The origin lies well inside this cube, so a valid ray or sphere there would find it. Each
    // empty answer from this world below must therefore come from the bad argument.
    world.AddCollider(Desc(Cube({0, 0, 0}, 100)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({nan, 0, 0}, {0, 0, 1}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, kInf, 0}, kInf, PhysicsWorld::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, -1, PhysicsWorld::kAllLayers, hit));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, nan, PhysicsWorld::kAllLayers, hit));
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, nan).empty());
    // An empty world has no tree to descend and still has to answer.
    EXPECT_TRUE(PhysicsWorld().OverlapSphere({0, 0, 0}, 10).empty());
    EXPECT_FALSE(PhysicsWorld().Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// Colliders moving every frame (as soldiers' body parts do) are always found exactly where they
// are: the world answers as a test of every collider would.
TEST(PhysicsWorldTest, AgreesWithTestingEveryColliderWhileCollidersMove) {
    // The fixed seed repeats the run for a given build. Distributions and the order in which
    // function arguments are evaluated vary between toolchains, so another one may produce a
    // different scene.
    std::mt19937 rng(31337);
    // Heights are scaled down from pos where they are used: y = pos * 0.1 stays within 3 m of
    // zero, giving a wide, flat scene like a map.
    std::uniform_real_distribution<float> pos(-30, 30), size(0.1f, 3), angle(0, 360), step(-0.3f, 0.3f);
    std::uniform_int_distribution<int> layer(0, 31), kind(0, 2), percent(0, 99);
    auto randomShape = [&](Vector3 c) -> ColliderShape {
        switch (kind(rng)) {
        case 0:
            return BoxShape{
                c, Quaternion::Euler(angle(rng), angle(rng), angle(rng)), {size(rng), size(rng), size(rng)}};
        case 1:
            return SphereShape{c, size(rng) * 0.5f};
        default:
            // The second point is 1.5 m up and at most 0.3 m off to the side along x and z, so
            // capsules stand nearly upright.
            return CapsuleShape{c, c + Vector3{step(rng), 1.5f, step(rng)}, size(rng) * 0.3f};
        }
    };

    PhysicsWorld world;
    std::vector<Mirror> all;
    for (int i = 0; i < 150; ++i) {
        Mirror m;
        m.desc =
            Desc(randomShape({pos(rng), pos(rng) * 0.1f, pos(rng)}), layer(rng), percent(rng) < 10, percent(rng) < 50);
        m.id = world.AddCollider(m.desc);
        m.desc.shape = world.GetShape(m.id); // as stored, rotation normalised
        m.live = true;
        all.push_back(m);
    }

    int hits = 0, overlaps = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // Every moving collider drifts a little; a few jump far, change, vanish or come back.
        for (Mirror& m : all) {
            if (!m.live) {
                // A removed collider has a 5% chance per frame of returning with its last shape,
                // layer and flags, but as a new, younger collider.
                if (percent(rng) < 5) {
                    m.id = world.AddCollider(m.desc);
                    m.live = true;
                }
                continue;
            }
            // One roll picks at most one change: 0 removes, 1 and 2 jump, 3 toggles enabled, 4
            // changes the layer, and the remaining 95 values drift the collider unless its desc is
            // static.
            const int roll = percent(rng);
            if (roll < 1) {
                world.RemoveCollider(m.id);
                m.live = false;
            } else if (roll < 3) {
                // This may also strike a static collider, which the world then treats as moving.
                // The mirror's isStatic is left alone: here it only decides who drifts, and query
                // results do not depend on it.
                world.SetShape(m.id, randomShape({pos(rng), pos(rng) * 0.1f, pos(rng)}));
                m.desc.shape = world.GetShape(m.id);
            } else if (roll < 4) {
                m.desc.enabled = !m.desc.enabled;
                world.SetEnabled(m.id, m.desc.enabled);
            } else if (roll < 5) {
                m.desc.layer = layer(rng);
                world.SetLayer(m.id, m.desc.layer);
            } else if (!m.desc.isStatic) {
                const Vector3 delta{step(rng), step(rng) * 0.2f, step(rng)};
                // A capsule has no center, so both its end points move by the same delta, which
                // keeps its length and tilt.
                std::visit(
                    [&](auto& s) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, CapsuleShape>) {
                            s.point0 += delta, s.point1 += delta;
                        } else {
                            s.center += delta;
                        }
                    },
                    m.desc.shape);
                world.SetShape(m.id, m.desc.shape);
                // Read back again in case storing altered the shape, for instance by normalising
                // the rotation; a difference in the last bit would break the exact comparisons
                // below.
                m.desc.shape = world.GetShape(m.id);
            }
        }
        // Checked after the frame's edits and before any rebuild, so that damage done by the
        // incremental updates shows up here.
        ASSERT_TRUE(world.staticTree().IsValid());
        ASSERT_TRUE(world.movingTree().IsValid());
        // Half the frames search rebuilt trees, half trees grown leaf by leaf.
        if (frame % 2) world.Optimize();

        for (int r = 0; r < 40; ++r) {
            const Vector3 o{pos(rng), pos(rng) * 0.2f + 1, pos(rng)};
            const Vector3 d = Vector3{pos(rng), pos(rng) * 0.05f, pos(rng)}.normalized();
            // Even rays draw a random mask, where each layer has an even chance. As 2, 3 and 5
            // share no factor, the 40 rays cover every combination of mask kind, trigger setting
            // and distance limit.
            const std::uint32_t mask = r % 2 ? PhysicsWorld::kAllLayers : static_cast<std::uint32_t>(rng());
            const bool triggers = r % 3 == 0;
            const float maxDistance = r % 5 == 0 ? 20.0f : kInf;
            const Expected e = BruteForceRaycast(all, o, d, maxDistance, mask, triggers);
            RaycastHit hit;
            const bool got =
                world.Raycast(o, d, maxDistance, mask, hit,
                              triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore);
            ASSERT_EQ(got, e.hit) << "frame " << frame << " ray " << r;
            if (got) {
                ++hits;
                EXPECT_EQ(hit.colliderId, e.id);
                // Exact, not approximate: the world is expected to arrive at the very numbers the
                // shape test gives.
                EXPECT_EQ(hit.distance, e.h.distance);
                EXPECT_EQ(hit.point, e.h.point);
            }

            const Vector3 c{pos(rng), pos(rng) * 0.1f, pos(rng)};
            const float radius = size(rng) * 2;
            std::vector<ColliderId> expected;
            for (const Mirror& m : all)
                if (m.live && m.desc.enabled && (mask & (1u << m.desc.layer)) && (!m.desc.isTrigger || triggers) &&
                    OverlapsSphere(m.desc.shape, c, radius))
                    expected.push_back(m.id);
            // The world lists the oldest first. The mirrors are not in that order once a collider
            // has been removed and added again.
            std::sort(expected.begin(), expected.end(), [](ColliderId a, ColliderId b) { return a.serial < b.serial; });
            overlaps += !expected.empty();
            EXPECT_EQ(
                world.OverlapSphere(c, radius, mask,
                                    triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore),
                expected);
        }
    }
    // Enough of both outcomes to mean something.
    EXPECT_GT(hits, 1000);
    EXPECT_LT(hits, 4000);
    EXPECT_GT(overlaps, 500);
}

TEST(PhysicsWorldTest, OverlapSphereListsOldestFirstAndCountsTouching) {
    PhysicsWorld world;
    const ColliderId far = world.AddCollider(Desc(Cube({3, 0, 0}))); // its face at x = 2.5
    const ColliderId near = world.AddCollider(Desc(SphereShape{{0, 0, 1}, 0.5f}, 2));
    const ColliderId zone = world.AddCollider(Desc(Cube({0, 0, 0}, 4), 0, true));
    const ColliderId capsule = world.AddCollider(Desc(CapsuleShape{{-2, -5, 0}, {-2, 5, 0}, 0.5f}, 3));

    // The sphere just touches the cube's face at x = 2.5, and touching counts. The zone encloses
    // the origin but is a trigger, so it is left out by default.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 2.5f), (std::vector<ColliderId>{far, near, capsule}));
    // The capsule's surface is 2 - 0.5 = 1.5 away and is narrowly missed; the small sphere's is
    // only 0.5 away.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.4999f), (std::vector<ColliderId>{near}));
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.5f, 1u << 2 | 1u << 3), (std::vector<ColliderId>{near, capsule}));
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.1f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Collide),
              (std::vector<ColliderId>{zone}));

    // Filled beforehand to show that the overload taking a vector clears old contents even when it
    // finds nothing, and returns the count.
    std::vector<ColliderId> reused{far, far, far};
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.1f, PhysicsWorld::kAllLayers, reused), 0u);
    EXPECT_TRUE(reused.empty());
}

TEST(PhysicsWorldTest, BadCallsAreNamed) {
    PhysicsWorld world;
    // Runs the call and returns the text of its std::invalid_argument. An exception of another
    // type passes through and fails the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { world.AddCollider(Desc(Cube({}), 32)); }),
              "PhysicsWorld::AddCollider: layer 32 is outside 0..31");
    EXPECT_EQ(message([&] {
                  world.AddCollider(Desc(SphereShape{{}, -1}));
              }),
              "PhysicsWorld::AddCollider: sphere radius is negative or not finite");
    const ColliderId id = world.AddCollider(Desc(Cube({})));
    EXPECT_EQ(message([&] { world.SetLayer(id, -1); }), "PhysicsWorld::SetLayer: layer -1 is outside 0..31");
    EXPECT_EQ(message([&] {
                  world.SetShape(id, BoxShape{{}, {}, {1, 1, -1}});
              }),
              "PhysicsWorld::SetShape: box half extents are negative");
    EXPECT_TRUE(world.RemoveCollider(id));
    // Removing twice returns false, unlike the setters and getters, which throw for a handle that
    // no longer exists.
    EXPECT_FALSE(world.RemoveCollider(id));
    // The text reads slot#serial. That this collider is 0#1 also shows that the two rejected adds
    // above used up neither a slot nor a serial.
    EXPECT_EQ(message([&] { world.SetShape(id, Cube({})); }),
              "PhysicsWorld::SetShape: collider 0#1 does not exist (removed?)");
    // A default-made ColliderId has the largest 32-bit slot and serial 0, and is reported
    // differently from a removed collider.
    EXPECT_EQ(message([&] { world.GetLayer(ColliderId{}); }),
              "PhysicsWorld::GetLayer: collider 4294967295#0 is the null handle");
    EXPECT_EQ(world.colliderCount(), 0u);
}

TEST(PhysicsWorldTest, RotationsAreNormalisedWhenStored) {
    PhysicsWorld world;
    // The quaternion has length 2; scaled to length 1 it is the identity, so the near face is at 5
    // - 1 = 4.
    const ColliderId id = world.AddCollider(Desc(BoxShape{{0, 0, 5}, {0, 0, 0, 2}, {1, 1, 1}}));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_EQ(std::get<BoxShape>(world.GetShape(id)).rotation, Quaternion::identity());
}

namespace {

// Gathers events over several steps until Clear is called. The callbacks capture this, so the log
// must outlive them.
struct EventLog {
    std::vector<TriggerEvent> entered, exited;
    PhysicsWorld::TriggerCallback onEnter() {
        return [this](const TriggerEvent& e) { entered.push_back(e); };
    }
    PhysicsWorld::TriggerCallback onExit() {
        return [this](const TriggerEvent& e) { exited.push_back(e); };
    }
    void Clear() { entered.clear(), exited.clear(); }
};

} // namespace

TEST(PhysicsWorldTest, TriggerEnterOnceStayQuietExitThenEnterAgain) {
    PhysicsWorld world;
    const ColliderId zone = world.AddCollider(Desc(Cube({0, 0, 0}, 1), 0, true, true));
    const ColliderId ball = world.AddCollider(Desc(SphereShape{{5, 0, 0}, 0.5f}));
    EventLog log;

    world.StepTriggers(log.onEnter(), log.onExit());
    EXPECT_TRUE(log.entered.empty());

    // The ball reaches down to x = 1.5 - 0.5 = 1, exactly the zone's face, which already counts as
    // an overlap.
    world.SetShape(ball, SphereShape{{1.5f, 0, 0}, 0.5f}); // touching the zone's face
    world.StepTriggers(log.onEnter(), log.onExit());
    EXPECT_EQ(log.entered, (std::vector<TriggerEvent>{{zone, ball}}));
    EXPECT_TRUE(log.exited.empty());
    log.Clear();

    world.SetShape(ball, SphereShape{{0.5f, 0, 0}, 0.5f});
    world.StepTriggers(log.onEnter(), log.onExit());
    EXPECT_TRUE(log.entered.empty()) << "still inside: no second enter";
    EXPECT_EQ(world.triggerPairs(), (std::vector<TriggerEvent>{{zone, ball}}));

    // A gap of 0.0001 is enough to end the pair.
    world.SetShape(ball, SphereShape{{1.5001f, 0, 0}, 0.5f});
    world.StepTriggers(log.onEnter(), log.onExit());
    EXPECT_EQ(log.exited, (std::vector<TriggerEvent>{{zone, ball}}));
    EXPECT_TRUE(world.triggerPairs().empty());
    log.Clear();

    world.SetShape(ball, SphereShape{{0, 0, 0}, 0.5f});
    world.StepTriggers(log.onEnter()); // no exit handler is fine
    EXPECT_EQ(log.entered, (std::vector<TriggerEvent>{{zone, ball}}));
    log.Clear();

    // Disabling either side ends the pair with an exit.
    world.SetEnabled(ball, false);
    // SetEnabled itself raises nothing; the exit comes out at the next step, when the pair is no
    // longer found.
    world.StepTriggers(log.onEnter(), log.onExit());
    EXPECT_EQ(log.exited, (std::vector<TriggerEvent>{{zone, ball}}));
}

TEST(PhysicsWorldTest, TriggerPairsWhichCountAndInWhatOrder) {
    PhysicsWorld world;
    // Two static things never raise events; a static trigger and a moving collider do.
    const ColliderId ground = world.AddCollider(Desc(Cube({0, -1, 0}, 1), 0, false, true));
    // A static trigger: it pairs with the moving colliders below but not with the static ground,
    // although the two overlap.
    const ColliderId zoneB = world.AddCollider(Desc(Cube({0, 0, 0}, 1), 0, true, true));
    const ColliderId zoneA = world.AddCollider(Desc(SphereShape{{0, 0, 0}, 1}, 0, true, false));
    // On layer 9 while the zones are on layer 0: layers filter queries, not trigger pairs.
    const ColliderId soldier = world.AddCollider(Desc(CapsuleShape{{0, 0, 0}, {0, 1.5f, 0}, 0.3f}, 9));
    const ColliderId crate = world.AddCollider(Desc(Cube({0.5f, 0, 0}, 0.2f)));
    EventLog log;
    world.StepTriggers(log.onEnter(), log.onExit());
    // Age order by trigger, then by the other; the two triggers meet once, under the older.
    EXPECT_EQ(
        log.entered,
        (std::vector<TriggerEvent>{
            {zoneB, zoneA}, {zoneB, soldier}, {zoneB, crate}, {zoneA, ground}, {zoneA, soldier}, {zoneA, crate}}));
}

TEST(PhysicsWorldTest, TriggerHandlersMayChangeTheWorld) {
    PhysicsWorld world;
    const ColliderId zone = world.AddCollider(Desc(Cube({0, 0, 0}, 1), 0, true));
    const ColliderId first = world.AddCollider(Desc(SphereShape{{0, 0, 0}, 0.5f}));
    const ColliderId second = world.AddCollider(Desc(SphereShape{{0.1f, 0, 0}, 0.5f}));
    std::vector<TriggerEvent> seen;
    world.StepTriggers([&](const TriggerEvent& e) {
        seen.push_back(e);
        // The first handler removes the next collider and adds another in the zone.
        if (e.other == first) {
            // This pair would have been next. Its collider is gone by then, so the handler never
            // hears of it and triggerPairs does not list it.
            world.RemoveCollider(second);
            world.AddCollider(Desc(SphereShape{{0, 0.1f, 0}, 0.5f}));
        }
    });
    EXPECT_EQ(seen, (std::vector<TriggerEvent>{{zone, first}}));
    // The collider added by the handler is not listed either, since the step's overlaps were found
    // before it existed.
    EXPECT_EQ(world.triggerPairs(), (std::vector<TriggerEvent>{{zone, first}}));

    // The added one enters on the next step; the removed one left without an exit.
    std::vector<TriggerEvent> exits;
    seen.clear();
    world.StepTriggers([&](const TriggerEvent& e) { seen.push_back(e); },
                       [&](const TriggerEvent& e) { exits.push_back(e); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].trigger, zone);
    EXPECT_TRUE(exits.empty());
}

TEST(PhysicsWorldTest, AStaticColliderThatMovesIsStaticNoMore) {
    PhysicsWorld world;
    const ColliderId zone = world.AddCollider(Desc(Cube({0, 0, 0}, 1), 0, true, true));
    const ColliderId door = world.AddCollider(Desc(Cube({5, 0, 0}, 0.5f), 0, false, true));
    // Both colliders were added as static, so both leaves start in the static tree.
    EXPECT_EQ(world.staticTree().leafCount(), 2);

    world.SetShape(door, Cube({5, 0, 0}, 0.5f)); // the same shape again: still static
    EXPECT_TRUE(world.IsStatic(door));
    // The door now starts at x = 1.2 - 0.5 = 0.7, inside the zone, which ends at 1. The move
    // shifts its leaf to the other tree.
    world.SetShape(door, Cube({1.2f, 0, 0}, 0.5f));
    EXPECT_FALSE(world.IsStatic(door));
    EXPECT_EQ(world.staticTree().leafCount(), 1);
    EXPECT_EQ(world.movingTree().leafCount(), 1);

    // Now a moving collider, it sets off the static trigger.
    std::vector<TriggerEvent> entered;
    world.StepTriggers([&](const TriggerEvent& e) { entered.push_back(e); });
    // Two static colliders would have raised nothing, so this event shows that the trigger step
    // treats the door as moving.
    EXPECT_EQ(entered, (std::vector<TriggerEvent>{{zone, door}}));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({1.2f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.colliderId, door);
}

// Triggers made, unmade and removed after they were added, and their slots reused by other
// colliders: each step sees exactly the triggers there are now.
TEST(PhysicsWorldTest, TriggersComingAndGoingAfterTheyWereAdded) {
    PhysicsWorld world;
    const ColliderId ball = world.AddCollider(Desc(SphereShape{{0, 0, 0}, 0.5f}));
    const ColliderId wall = world.AddCollider(Desc(Cube({0, 0, 0}, 1), 0, false, true));
    std::vector<TriggerEvent> entered;
    // Returns every pair that now overlaps, while entered keeps just those new in this step. It is
    // cleared on each call, so check it before stepping again.
    auto step = [&] {
        entered.clear();
        world.StepTriggers([&](const TriggerEvent& e) { entered.push_back(e); });
        return world.triggerPairs();
    };
    EXPECT_TRUE(step().empty());

    world.SetTrigger(wall, true); // a solid turned trigger
    EXPECT_EQ(step(), (std::vector<TriggerEvent>{{wall, ball}}));
    EXPECT_EQ(entered, (std::vector<TriggerEvent>{{wall, ball}}));
    // Were the trigger recorded twice, its pair with the ball could be listed twice.
    world.SetTrigger(wall, true); // again: no second entry
    EXPECT_EQ(step(), (std::vector<TriggerEvent>{{wall, ball}}));
    EXPECT_TRUE(entered.empty());

    world.SetTrigger(wall, false);
    EXPECT_TRUE(step().empty());

    // A trigger removed, its slot taken by a solid: nothing is left to report.
    const ColliderId zone = world.AddCollider(Desc(Cube({0, 0, 0}, 2), 0, true));
    // The wall is static but the zone is not, so they pair. The ball comes first because it is
    // older.
    EXPECT_EQ(step(), (std::vector<TriggerEvent>{{zone, ball}, {zone, wall}}));
    world.RemoveCollider(zone);
    // If the world still held the removed zone's slot as a trigger, this solid crate would be
    // reported in its place.
    const ColliderId crate = world.AddCollider(Desc(Cube({0.2f, 0, 0}, 0.3f)));
    EXPECT_TRUE(step().empty());

    // The slot taken by a trigger again, and the solid turned into one.
    world.RemoveCollider(crate);
    const ColliderId zone2 = world.AddCollider(Desc(SphereShape{{0, 0, 0}, 3}, 0, true));
    world.SetTrigger(ball, true);
    // The two triggers meet once, under the older ball. The wall is older than zone2 yet comes
    // second in their pair, because it is a solid and the trigger is named first.
    EXPECT_EQ(step(), (std::vector<TriggerEvent>{{ball, wall}, {ball, zone2}, {zone2, wall}}));
}
