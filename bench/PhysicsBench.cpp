// Ray casts and sphere overlaps against a small town: ~150 colliders laid out the way a map and
// its soldiers are (buildings and crates as boxes, barrels as capsules, soldiers' body parts as
// spheres, boxes and capsules).
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>

#include <cmath>
#include <random>
#include <type_traits>
#include <variant>
#include <vector>

using namespace platform;

namespace {

constexpr int kGroundLayer = 0;
constexpr int kBuildingLayer = 1;
constexpr int kPropLayer = 2;
constexpr int kSoldierLayer = 8;
constexpr int kZoneLayer = 9;

struct Soldier {
    Vector3 position;
    std::vector<ColliderId> parts;
};

// A soldier's body parts relative to their feet, standing.
std::vector<ColliderShape> BodyParts(Vector3 feet) {
    auto capsule = [&](Vector3 a, Vector3 b, float r) { return CapsuleShape{feet + a, feet + b, r}; };
    auto box = [&](Vector3 c, Vector3 h) { return BoxShape{feet + c, Quaternion::identity(), h}; };
    return {
        SphereShape{feet + Vector3{0, 1.65f, 0}, 0.12f},       // head
        box({0, 1.3f, 0}, {0.2f, 0.2f, 0.12f}),                // chest
        box({0, 0.95f, 0}, {0.18f, 0.12f, 0.11f}),             // hips
        capsule({-0.28f, 1.45f, 0}, {-0.28f, 1.2f, 0}, 0.06f), // upper arms
        capsule({0.28f, 1.45f, 0}, {0.28f, 1.2f, 0}, 0.06f),
        capsule({-0.28f, 1.15f, 0.05f}, {-0.28f, 0.95f, 0.25f}, 0.05f), // forearms
        capsule({0.28f, 1.15f, 0.05f}, {0.28f, 0.95f, 0.25f}, 0.05f),
        capsule({-0.1f, 0.85f, 0}, {-0.1f, 0.5f, 0}, 0.08f), // thighs
        capsule({0.1f, 0.85f, 0}, {0.1f, 0.5f, 0}, 0.08f),
        capsule({-0.1f, 0.45f, 0}, {-0.1f, 0.08f, 0}, 0.06f), // shins
        capsule({0.1f, 0.45f, 0}, {0.1f, 0.08f, 0}, 0.06f),
        capsule({0, 0.35f, 0}, {0, 1.55f, 0}, 0.35f), // the body's own capsule
    };
}

struct Town {
    PhysicsWorld world;
    std::vector<ColliderId> solids; // every collider a shot can meet, oldest first
    std::vector<Soldier> soldiers;
    std::vector<Vector3> origins, directions;

    Town() {
        std::mt19937 rng(20240601);
        std::uniform_real_distribution<float> u(0, 1);
        auto add = [&](ColliderShape shape, int layer, bool isStatic, bool isTrigger = false) {
            ColliderDesc d;
            d.shape = shape;
            d.layer = layer;
            d.isStatic = isStatic;
            d.isTrigger = isTrigger;
            const ColliderId id = world.AddCollider(d);
            if (!isTrigger) solids.push_back(id);
            return id;
        };
        add(BoxShape{{0, -0.5f, 0}, Quaternion::identity(), {120, 0.5f, 120}}, kGroundLayer, true);
        // Buildings on a loose grid of streets.
        for (int i = 0; i < 30; ++i) {
            const float x = -75 + 30.0f * (i % 6) + 6 * u(rng), z = -60 + 28.0f * (i / 6) + 6 * u(rng);
            const Vector3 half{3 + 4 * u(rng), 2 + 5 * u(rng), 3 + 4 * u(rng)};
            add(BoxShape{{x, half.y, z}, Quaternion::Euler(0, 90 * u(rng), 0), half}, kBuildingLayer, true);
        }
        // Crates (some turned) and barrels in the streets.
        for (int i = 0; i < 40; ++i) {
            const Vector3 at{-90 + 180 * u(rng), 0, -80 + 160 * u(rng)};
            if (i % 4 == 3) {
                add(CapsuleShape{at + Vector3{0, 0.4f, 0}, at + Vector3{0, 0.8f, 0}, 0.4f}, kPropLayer, true);
            } else {
                const float h = 0.5f + 0.3f * u(rng);
                add(BoxShape{at + Vector3{0, h, 0}, Quaternion::Euler(0, 360 * u(rng), 0), {h, h, h}}, kPropLayer,
                    true);
            }
        }
        // Pick-up zones.
        for (int i = 0; i < 5; ++i) add(SphereShape{{-60 + 30.0f * i, 1, 10}, 1.5f}, kZoneLayer, true, true);
        // Six soldiers of twelve parts each.
        for (int i = 0; i < 6; ++i) {
            Soldier s;
            s.position = {-50 + 20.0f * i + 5 * u(rng), 0, -30 + 60 * u(rng)};
            for (const ColliderShape& part : BodyParts(s.position)) s.parts.push_back(add(part, kSoldierLayer, false));
            soldiers.push_back(s);
        }

        world.Optimize(); // as after loading a map

        // A sniper on a rooftop at one end of town shooting at soldiers (within a body's width) and
        // at points in the town.
        for (int i = 0; i < 4096; ++i) {
            const Vector3 from{-20 + 40 * u(rng), 12 + 3 * u(rng), -110};
            Vector3 target;
            if (i % 2 == 0) {
                const Soldier& s = soldiers[i / 2 % soldiers.size()];
                target = s.position + Vector3{-0.4f + 0.8f * u(rng), 1.8f * u(rng), -0.4f + 0.8f * u(rng)};
            } else {
                target = {-100 + 200 * u(rng), 6 * u(rng), -80 + 180 * u(rng)};
            }
            origins.push_back(from);
            directions.push_back((target - from).normalized());
        }
    }

    // Moves every soldier a step along x, as walking does each frame.
    void WalkSoldiers(float step) {
        for (Soldier& s : soldiers) {
            s.position.x += step;
            const std::vector<ColliderShape> parts = BodyParts(s.position);
            for (std::size_t k = 0; k < parts.size(); ++k) world.SetShape(s.parts[k], parts[k]);
        }
    }
};

Town& TheTown() {
    static Town town;
    return town;
}

void RunRays(benchmark::State& state, std::uint32_t mask) {
    Town& town = TheTown();
    std::size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += town.world.Raycast(town.origins[i], town.directions[i], 500, mask, hit);
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % town.origins.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

void BM_RaycastAllLayers(benchmark::State& state) { RunRays(state, PhysicsWorld::kAllLayers); }
void BM_RaycastShotMask(benchmark::State& state) {
    RunRays(state, 1u << kGroundLayer | 1u << kBuildingLayer | 1u << kPropLayer | 1u << kSoldierLayer);
}
void BM_RaycastSoldiersOnly(benchmark::State& state) { RunRays(state, 1u << kSoldierLayer); }

void BM_RaycastWhileSoldiersWalk(benchmark::State& state) {
    Town& town = TheTown();
    std::size_t i = 0;
    RaycastHit hit;
    float step = 0.05f;
    for (auto _ : state) {
        // Sixty rays a frame between moves.
        if (i % 60 == 0) {
            town.WalkSoldiers(step);
            town.world.Optimize(); // as each frame's trigger step does
            if (i % 6000 == 0) step = -step;
        }
        benchmark::DoNotOptimize(town.world.Raycast(town.origins[i % town.origins.size()],
                                                    town.directions[i % town.origins.size()], 500,
                                                    PhysicsWorld::kAllLayers, hit));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MoveSoldierColliders(benchmark::State& state) {
    Town& town = TheTown();
    float step = 0.05f;
    int frame = 0;
    for (auto _ : state) {
        town.WalkSoldiers(step);
        town.world.Optimize();
        if (++frame % 100 == 0) step = -step;
    }
    state.SetItemsProcessed(state.iterations() * 72);
    state.SetLabel("items = collider moves");
}

void BM_OverlapSphere(benchmark::State& state) {
    Town& town = TheTown();
    const float radius = static_cast<float>(state.range(0));
    std::vector<ColliderId> results;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // A grenade where a shot lands: along the ray, 60 to 120 m out.
        const Vector3 at = town.origins[i] + town.directions[i] * (60.0f + float(i % 61));
        found += town.world.OverlapSphere(at, radius, PhysicsWorld::kAllLayers, results);
        i = (i + 1) % town.origins.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found"] = double(found) / double(state.iterations());
}

void BM_StepTriggers(benchmark::State& state) {
    Town& town = TheTown();
    std::size_t events = 0;
    for (auto _ : state) town.world.StepTriggers([&](const TriggerEvent&) { ++events; });
    benchmark::DoNotOptimize(events);
}

// The same solids in the physics engine's own collision world, to compare our ray casts with its
// rayTest: the old path of the hit boxes, which stood there as fixed bodies.
struct BulletTown {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit BulletTown(const Town& town) {
        for (std::size_t i = 0; i < town.solids.size(); ++i) {
            btTransform placement = btTransform::getIdentity();
            std::unique_ptr<btCollisionShape> shape;
            std::visit(
                [&](const auto& s) {
                    using S = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<S, BoxShape>) {
                        shape = std::make_unique<btBoxShape>(Bt(s.halfExtents));
                        shape->setMargin(0); // square edges, as ours
                        placement = btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                                                Bt(s.center));
                    } else if constexpr (std::is_same_v<S, SphereShape>) {
                        shape = std::make_unique<btSphereShape>(s.radius);
                        placement.setOrigin(Bt(s.center));
                    } else {
                        const btVector3 axis = Bt(s.point1) - Bt(s.point0);
                        btVector3 up(0, 1, 0), along = axis.normalized();
                        shape = std::make_unique<btCapsuleShape>(s.radius, axis.length());
                        placement =
                            btTransform(shortestArcQuatNormalize2(up, along), (Bt(s.point0) + Bt(s.point1)) * 0.5f);
                    }
                },
                town.world.GetShape(town.solids[i]));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(placement);
            object->setUserIndex(static_cast<int>(i));
            world.addCollisionObject(object.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    ~BulletTown() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    static btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

    // The nearest solid on the ray within maxDistance: its place in Town::solids, or -1.
    int Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance) {
        const btVector3 from = Bt(origin), to = Bt(origin + direction * maxDistance);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        world.rayTest(from, to, result);
        if (!result.hasHit()) return -1;
        distance = result.m_closestHitFraction * maxDistance;
        return result.m_collisionObject->getUserIndex();
    }
};

BulletTown& TheBulletTown() {
    static BulletTown town(TheTown());
    return town;
}

// Our ray casts against the physics engine's on the same shapes and rays: the time of each side
// (over all 4,096 rays, the soldiers standing still) and how often they disagree about what the
// ray meets first or where (by more than a millimetre).
void BM_RaycastOurs(benchmark::State& state) { RunRays(state, PhysicsWorld::kAllLayers); }

void BM_RaycastBulletRayTest(benchmark::State& state) {
    Town& town = TheTown();
    BulletTown& bullet = TheBulletTown();
    std::size_t i = 0, hits = 0;
    float distance = 0;
    for (auto _ : state) {
        hits += bullet.Raycast(town.origins[i], town.directions[i], 500, distance) >= 0;
        benchmark::DoNotOptimize(distance);
        i = (i + 1) % town.origins.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());

    // The comparison, once over every ray.
    int hitOrMiss = 0, otherCollider = 0, otherDistance = 0;
    float worstDistance = 0;
    for (std::size_t r = 0; r < town.origins.size(); ++r) {
        RaycastHit ours;
        const bool ourHit =
            town.world.Raycast(town.origins[r], town.directions[r], 500, PhysicsWorld::kAllLayers, ours);
        const int theirs = bullet.Raycast(town.origins[r], town.directions[r], 500, distance);
        if (ourHit != (theirs >= 0)) {
            ++hitOrMiss;
        } else if (ourHit && town.solids[static_cast<std::size_t>(theirs)] != ours.colliderId) {
            ++otherCollider;
        } else if (ourHit && std::fabs(ours.distance - distance) > 1e-3f) {
            ++otherDistance;
            worstDistance = std::max(worstDistance, std::fabs(ours.distance - distance));
        }
    }
    state.counters["rays"] = double(town.origins.size());
    state.counters["disagree"] = hitOrMiss + otherCollider + otherDistance;
    state.counters["hit_or_miss"] = hitOrMiss;
    state.counters["other_collider"] = otherCollider;
    state.counters["off_by_1mm+"] = otherDistance;
    state.counters["worst_off_m"] = worstDistance;
}

// A whole physics frame of the engine over the same kind of town made of components: static boxes
// for the map, six soldiers of twelve body-part colliders walking (moved through their
// transforms), and a few crates under rigid bodies, some of them still falling. The argument is
// the number of buildings: a frame should cost the same for 70 as for 5,000.
void BM_PhysicsFrame(benchmark::State& state) {
    Engine engine;
    RegisterPhysicsComponents(engine.registry());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    auto box = [&](const char* name, Vector3 position, Vector3 size) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(position);
        auto c = std::make_unique<BoxCollider>();
        c->size = size;
        go->AddComponent(std::move(c));
        return go;
    };
    box("Ground", {0, -0.5f, 0}, {240, 1, 240});
    const auto buildings = static_cast<int>(state.range(0));
    for (int i = 0; i < std::min(buildings, 70); ++i)
        box("Building", {-90 + 180 * u(rng), 3, -80 + 160 * u(rng)}, {2 + 8 * u(rng), 6, 2 + 8 * u(rng)});
    // More of the map, beyond the fight: walls on a grid, apart from each other and from the rest.
    for (int i = 70; i < buildings; ++i)
        box("Wall", {150 + 3.0f * float(i % 100), 1, -150 + 3.0f * float(i / 100)}, {2, 2, 2});
    for (int i = 0; i < 8; ++i) {
        GameObject* crate = box("Crate", {-20 + 5.0f * i, 1 + 3 * u(rng), 30}, {1, 1, 1});
        crate->AddComponent(std::make_unique<Rigidbody>());
    }
    std::vector<Transform*> soldiers;
    for (int i = 0; i < 6; ++i) {
        GameObject* soldier = engine.CreateGameObject("Soldier");
        soldier->transform().SetPosition({-50 + 20.0f * i, 0, 0});
        for (int k = 0; k < 12; ++k) {
            GameObject* part = engine.CreateGameObject("Part", &soldier->transform());
            part->transform().SetLocalPosition({0, 0.15f * k, 0});
            auto c = std::make_unique<CapsuleCollider>();
            c->radius = 0.08f;
            c->height = 0.3f;
            part->AddComponent(std::move(c));
        }
        soldiers.push_back(&soldier->transform());
    }
    engine.Step(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        const float step = (frame++ / 120) % 2 ? -0.05f : 0.05f;
        for (Transform* s : soldiers) s->Translate({step, 0, 0});
        engine.Step(1.0f / 60);
    }
    // The static colliders stand still: only the soldiers' 72 and the crates are re-read.
    state.counters["colliders"] = double(buildings + 1 + 8 + 72);
}

// A limp body's boxes: with a body of the same size already in the world its shape (and the face
// data worked out for it) is shared ("Shared"); a size of its own each time makes a shape anew,
// as every body did before shapes were shared ("New").
void BM_AddBoxBody(benchmark::State& state, bool shared) {
    DynamicsWorld world;
    const Vector3 half{0.12f, 0.3f, 0.1f};
    BodyDesc kept;
    kept.shape = BodyShape::Box(half);
    kept.mass = 0;
    world.AddBody(kept);
    float grow = 0;
    for (auto _ : state) {
        BodyDesc desc;
        desc.shape = BodyShape::Box(shared ? half : half + Vector3{grow += 1e-4f, 0, 0});
        const BodyId body = world.AddBody(desc);
        world.RemoveBody(body);
    }
    state.counters["shapes"] = static_cast<double>(world.shapeCount());
}

} // namespace

BENCHMARK_CAPTURE(BM_AddBoxBody, Shared, true);
BENCHMARK_CAPTURE(BM_AddBoxBody, New, false);
BENCHMARK(BM_PhysicsFrame)->Arg(70)->Arg(5000);
BENCHMARK(BM_RaycastOurs);
BENCHMARK(BM_RaycastBulletRayTest);
BENCHMARK(BM_RaycastAllLayers);
BENCHMARK(BM_RaycastShotMask);
BENCHMARK(BM_RaycastSoldiersOnly);
BENCHMARK(BM_RaycastWhileSoldiersWalk);
BENCHMARK(BM_MoveSoldierColliders);
BENCHMARK(BM_OverlapSphere)->Arg(2)->Arg(6);
BENCHMARK(BM_StepTriggers);
