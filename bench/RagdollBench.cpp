// Soldiers killed side by side, falling onto each other and the floor until every body rests:
// the thread's CPU time over the frames from the shot to the last body asleep (the machine is
// shared, so not wall time), with the ragdoll settings of old
// (eleven bodies, every joint solved as long as the contacts, corpses piling up on each other,
// a second of lying still to settle, settled bodies only asleep) beside today's (the soldiers'
// data: head, shins and forearms merged, four joint rounds, corpses lying through each other,
// half a second to settle, at most three seconds of moving, settled bodies frozen).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "RagdollSettings.h"
#include "platform/engine/Engine.h"
#include "platform/kits/KitBodies.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/Template.h"
#include "platform/physics/Physics.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 20 * 60;

void BM_RagdollsFallAndSettle(benchmark::State& state, bool old) {
    const int soldiers = static_cast<int>(state.range(0));
    long framesToRest = 0;
    long awakeBodyFrames = 0;
    std::size_t bodiesPerRagdoll = 0;
    for (auto _ : state) {
        testing_support::TempFolder data;
        Engine engine{Engine::Options{data.root(), 1}};
        RegisterKitComponents(engine.registry());
        bench::AddFloor(engine);
        nlohmann::json body = kittest::Body();
        body["components"][0] = bench::RagdollSettings(old);
        std::vector<RagdollManager*> ragdolls;
        for (int i = 0; i < soldiers; ++i) {
            // Two rows half a metre apart, so that the bodies fall across each other.
            nlohmann::json soldier = {{"name", "Soldier" + std::to_string(i)},
                                      {"position", {0.45f * static_cast<float>(i / 2), 0, 0.5f * (i % 2)}},
                                      {"children", {body}}};
            auto tmpl = Template::FromJson(soldier, "Bench/Soldier" + std::to_string(i));
            ragdolls.push_back(engine.Instantiate(*tmpl)->GetComponentInChildren<RagdollManager>());
        }
        for (int i = 0; i < 2; ++i) engine.Step(kFrame);
        const DynamicsWorld& dynamics = engine.Get<Physics>().dynamics();

        const double start = ThreadSeconds();
        for (std::size_t i = 0; i < ragdolls.size(); ++i) {
            // Shot in the chest, toward the other row and along it.
            ragdolls[i]->StartRagdoll({1}, {i % 2 ? 8.0f : 12.0f, 0, i % 2 ? -20.0f : 20.0f});
        }
        bodiesPerRagdoll = ragdolls.front()->bodies().size();
        framesToRest = 0;
        awakeBodyFrames = 0;
        while (framesToRest < kMaxFrames) {
            engine.Step(kFrame);
            ++framesToRest;
            const std::size_t awake = dynamics.awakeBodyCount();
            awakeBodyFrames += static_cast<long>(awake);
            if (awake == 0) break;
        }
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.counters["bodies_per_ragdoll"] = static_cast<double>(bodiesPerRagdoll);
    state.counters["frames_to_rest"] = static_cast<double>(framesToRest);
    state.counters["awake_body_frames"] = static_cast<double>(awakeBodyFrames);
}
BENCHMARK_CAPTURE(BM_RagdollsFallAndSettle, Old, true)->Arg(4)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RagdollsFallAndSettle, New, false)
    ->Arg(4)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
