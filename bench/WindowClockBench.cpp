// The window's game clock against the wall clock when drawing is slow: a level-40 mission of
// Scene1 (nobody playing) stepped the way the desktop window steps it, with a stand-in for a
// renderer that holds every drawn frame to 40 ms (25 frames a second), on the real clock.
// Counters: game seconds per wall second and the mission's own count of seconds per wall
// second (both 1 when the clock keeps up), and steps per drawn frame. `one_step_a_frame` is
// the loop as it was before the fixed step, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "MissionHost.h"
#include "app/desktop/FixedStep.h"
#include "mission/GameManager.h"

namespace {

void BM_WindowClockAt25Fps(benchmark::State& state, bool fixedStep) {
    using Clock = std::chrono::steady_clock;
    const auto home = std::filesystem::temp_directory_path() / "longshot-bench-window-clock";
    const double seconds = fixedStep ? 60 : 20;
    for (auto _ : state) {
        auto host = bench::StartLevel40(home, "Scene1");
        const int startLeft = game::GameManager::Instance->GameTimeLeft();
        const double startTime = host->engine().time().time;
        desktop::FixedStep pace(host::GameHost::kFrame, 4);
        const auto start = Clock::now();
        auto frameStart = start;
        auto last = start;
        bool drawing = true;
        host->engine().SetRenderCallback([&] {
            if (drawing) std::this_thread::sleep_until(frameStart + std::chrono::milliseconds(40));
        });
        long frames = 0, steps = 0;
        while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
            frameStart = Clock::now();
            auto step = [&](bool draw) {
                drawing = draw;
                host->Step();
                ++steps;
            };
            if (fixedStep) {
                pace.Run(std::chrono::duration<double>(frameStart - last).count(), step);
            } else {
                step(true);
            }
            last = frameStart;
            ++frames;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["game_per_wall"] = (host->engine().time().time - startTime) / wall;
        state.counters["mission_per_wall"] = (startLeft - game::GameManager::Instance->GameTimeLeft()) / wall;
        state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
        state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frames);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_WindowClockAt25Fps, fixed_step, true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowClockAt25Fps, one_step_a_frame, false)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
