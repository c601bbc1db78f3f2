// The engine's lookups by type over a tree like a mission's (about 2,000 objects of a few
// components each): every component of a type in the scene, asked while nothing changed (the
// answer is remembered) and right after a change (a walk of the tree), next to a plain walk with
// dynamic_cast; and one object's GetComponent through the cast table against dynamic_cast.
//
//   ./build/bench/longshot_bench --benchmark_filter=Query --benchmark_min_time=0.05

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"

namespace {

struct Common : platform::Component {};
struct Rare : platform::Component {};
struct Sixth : platform::Component {};
struct Seventh : platform::Component {};

// 40 roots of 50 objects each (5 deep), three components an object, one Rare in the whole tree.
struct World {
    platform::Engine engine{platform::Engine::Options{std::filesystem::temp_directory_path(), 1}};
    platform::GameObject* last = nullptr;
    World() {
        for (int r = 0; r < 40; ++r) {
            platform::GameObject* parent = engine.CreateGameObject("Root");
            for (int i = 0; i < 50; ++i) {
                platform::GameObject* go = engine.CreateGameObject("Node", i % 5 == 0 ? nullptr : &parent->transform());
                if (i % 5 == 0) parent = go;
                go->AddComponent<Common>();
                go->AddComponent<Sixth>();
                go->AddComponent<Seventh>();
                last = go;
            }
        }
        last->AddComponent<Rare>();
        engine.Step(1.0f / 60);
    }
};

void Query_Remembered(benchmark::State& state) {
    World w;
    for (auto _ : state) benchmark::DoNotOptimize(w.engine.FindObjectsOfType<Rare>());
}
BENCHMARK(Query_Remembered);

void Query_AfterAChange(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        w.engine.TouchHierarchy();
        benchmark::DoNotOptimize(w.engine.FindObjectsOfType<Rare>());
    }
}
BENCHMARK(Query_AfterAChange);

void Query_WalkWithDynamicCast(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        std::vector<Rare*> found;
        std::vector<platform::GameObject*> stack;
        for (platform::Scene* s : w.engine.loadedScenes())
            for (platform::GameObject* r : s->roots()) stack.push_back(r);
        while (!stack.empty()) {
            platform::GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy()) continue;
            for (const auto& c : g->components())
                if (auto* t = dynamic_cast<Rare*>(c.get())) found.push_back(t);
            for (platform::Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(Query_WalkWithDynamicCast);

void Query_GetComponentByTable(benchmark::State& state) {
    World w;
    for (auto _ : state) benchmark::DoNotOptimize(w.last->GetComponent<Rare>());
}
BENCHMARK(Query_GetComponentByTable);

void Query_GetComponentByDynamicCast(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        Rare* found = nullptr;
        for (const auto& c : w.last->components())
            if ((found = dynamic_cast<Rare*>(c.get()))) break;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(Query_GetComponentByDynamicCast);

} // namespace
