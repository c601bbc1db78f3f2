// Navigation queries on a map-sized mesh: a 120 x 120 m ground slab with 40 buildings, crates and
// walls scattered over it.

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace platform;

namespace {

class BenchRandom {
public:
    explicit BenchRandom(std::uint32_t seed) : state_(seed) {}
    float operator()() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * (*this)(); }

private:
    std::uint32_t state_;
};

NavGeometry MapGeometry() {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, Quaternion::identity(), {60, 0.5f, 60});
    BenchRandom random(2024);
    for (int i = 0; i < 40; ++i) {
        const Vector3 half{random.Range(0.5f, 6), random.Range(0.5f, 4), random.Range(0.3f, 6)};
        const Vector3 center{random.Range(-55, 55), half.y, random.Range(-55, 55)};
        g.AddBox(center, Quaternion::Euler(0, random.Range(0, 90), 0), half);
    }
    return g;
}

struct Map {
    std::shared_ptr<NavMesh> mesh = std::make_shared<NavMesh>();
    std::vector<Vector3> points; // spread over the ground, all reachable from one another
    Vector3 unreachable;         // on top of a building
};

const Map& TheMap() {
    static const Map map = [] {
        Map m;
        if (!m.mesh->Build(MapGeometry())) return m;
        BenchRandom random(7);
        const Vector3 origin = *m.mesh->SamplePosition({-58, 0, -58}, 2);
        while (m.points.size() < 256) {
            const auto p = m.mesh->SamplePosition({random.Range(-58, 58), 0, random.Range(-58, 58)}, 0.5f);
            if (p && !m.mesh->FindPath(origin, *p).empty()) m.points.push_back(*p);
        }
        for (int tries = 0; tries < 1000; ++tries) {
            const auto p = m.mesh->SamplePosition({random.Range(-58, 58), 10, random.Range(-58, 58)}, 9.5f);
            if (p && p->y > 0.5f && m.mesh->FindPath(origin, *p).empty()) {
                m.unreachable = *p;
                break;
            }
        }
        return m;
    }();
    return map;
}

void BM_NavMeshBuild(benchmark::State& state) {
    const NavGeometry g = MapGeometry();
    for (auto _ : state) {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(g));
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshFindPath(benchmark::State& state) {
    const Map& map = TheMap();
    if (!map.mesh->isBuilt()) return state.SkipWithError(map.mesh->error().c_str());
    std::size_t i = 0, corners = 0, found = 0;
    for (auto _ : state) {
        const auto path = map.mesh->FindPath(map.points[i % 256], map.points[(i * 7 + 13) % 256]);
        corners += path.size();
        found += !path.empty();
        benchmark::DoNotOptimize(path.data());
        ++i;
    }
    state.counters["polygons"] = map.mesh->polygonCount();
    state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavMeshFindPath)->Unit(benchmark::kMicrosecond);

// The costliest query: a goal that cannot be reached makes the search visit every polygon it can.
void BM_NavMeshFindPathUnreachable(benchmark::State& state) {
    const Map& map = TheMap();
    if (!map.mesh->isBuilt()) return state.SkipWithError(map.mesh->error().c_str());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.mesh->CalculatePath(map.points[i++ % 256], map.unreachable));
}
BENCHMARK(BM_NavMeshFindPathUnreachable)->Unit(benchmark::kMicrosecond);

void BM_NavMeshSamplePosition(benchmark::State& state) {
    const Map& map = TheMap();
    if (!map.mesh->isBuilt()) return state.SkipWithError(map.mesh->error().c_str());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.mesh->SamplePosition(map.points[i++ % 256] + Vector3{0.3f, 1, 0.3f}, 2));
    }
}
BENCHMARK(BM_NavMeshSamplePosition)->Unit(benchmark::kMicrosecond);

void BM_NavMeshRaycast(benchmark::State& state) {
    const Map& map = TheMap();
    if (!map.mesh->isBuilt()) return state.SkipWithError(map.mesh->error().c_str());
    std::size_t i = 0;
    NavMeshHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.mesh->Raycast(map.points[i % 256], map.points[(i * 5 + 3) % 256], hit));
        ++i;
    }
}
BENCHMARK(BM_NavMeshRaycast)->Unit(benchmark::kMicrosecond);

void BM_NavMeshRandomPointAround(benchmark::State& state) {
    const Map& map = TheMap();
    if (!map.mesh->isBuilt()) return state.SkipWithError(map.mesh->error().c_str());
    BenchRandom random(11);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.mesh->RandomPointAround(map.points[i++ % 256], 10, std::ref(random)));
    }
}
BENCHMARK(BM_NavMeshRandomPointAround)->Unit(benchmark::kMicrosecond);

// One frame of 20 soldiers walking to random points.
void BM_NavAgentUpdate20(benchmark::State& state) {
    const Map& map = TheMap();
    if (!map.mesh->isBuilt()) return state.SkipWithError(map.mesh->error().c_str());
    std::vector<NavAgent> agents;
    for (int k = 0; k < 20; ++k) {
        agents.emplace_back(map.mesh);
        agents.back().Warp(map.points[static_cast<std::size_t>(k)]);
    }
    std::size_t next = 20;
    for (auto _ : state) {
        for (NavAgent& agent : agents) {
            if (!agent.hasPath()) agent.SetDestination(map.points[next++ % 256]);
            agent.Update(1.0f / 60.0f);
        }
    }
}
BENCHMARK(BM_NavAgentUpdate20)->Unit(benchmark::kMicrosecond);

} // namespace
