// The UI's share of a level-40 mission frame with the HUD up and soldiers firing: the layout
// pass run only when something changed (now) against the pass run every time (as it used to,
// twice a frame), in one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "MissionHost.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/ui/EventSystem.h"

namespace {

constexpr int kWarmFrames = 600; // the first soldiers are out and firing

struct HudMission {
    std::filesystem::path home = std::filesystem::temp_directory_path() / "longshot-bench-ui";
    std::unique_ptr<host::GameHost> host = bench::StartLevel40(home, "Scene1");
    platform::PlayerDamageHandler* player = nullptr;

    HudMission() {
        for (int i = 0; i < kWarmFrames; ++i) host->Step();
        player = host->engine().FindObjectOfType<platform::PlayerDamageHandler>();
    }
    ~HudMission() {
        host.reset();
        std::filesystem::remove_all(home);
    }
    platform::EventSystem& ui() { return host->engine().Get<platform::EventSystem>(); }
    void Step() {
        if (player) player->SetCurrentHealth(100); // the idle player lives on
        host->Step();
    }
};

// Whole frames, with the layout pass every time or only on change.
void BM_HudFrame(benchmark::State& state, bool everyTime) {
    HudMission mission;
    mission.ui().layoutEveryTime = everyTime;
    for (auto _ : state) mission.Step();
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_HudFrame, LayoutEveryTime, true)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, LayoutOnChange, false)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// One frame's layout work on the mission's HUD: two full passes (as before) against the two
// checks that find nothing changed (a steady frame now).
void BM_HudLayout(benchmark::State& state, bool everyTime) {
    HudMission mission;
    platform::EventSystem& ui = mission.ui();
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            if (everyTime) ui.MarkLayoutChanged(); // nothing remembered: every rectangle worked out again
            ui.UpdateLayout();
        }
    }
}
BENCHMARK_CAPTURE(BM_HudLayout, TwoFullPasses, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudLayout, NothingChanged, false)->Unit(benchmark::kMicrosecond);

} // namespace
