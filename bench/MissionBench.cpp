// CPU time of one frame of a level-40 mission with soldiers alive and firing at an idle player.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

#include "MissionHost.h"
#include "mission/GameManager.h"
#include "platform/kits/fps/PlayerDamageHandler.h"

namespace {

std::unique_ptr<host::GameHost> StartMission(const std::filesystem::path& home, const char* scene) {
    auto host = bench::StartLevel40(home, scene);
    // Until the first batch is out and fighting.
    for (int i = 0; i < 600; ++i) {
        host->Step();
        if (game::GameManager::Instance && game::GameManager::Instance->EnemyLiveCount() >= 5 && i > 240) break;
    }
    return host;
}

// A fixed number of frames inside the fight, from one start: the level's 10-minute clock and the
// soldiers still coming keep it a fight (about 36,000 frames in all), and a time-based count
// would also measure what follows it, or start the game again for each estimate.
constexpr int kFightFrames = 20000;

void BM_MissionFrame(benchmark::State& state, const char* scene) {
    const auto home = std::filesystem::temp_directory_path() / "longshot-bench-mission";
    auto host = StartMission(home, scene);
    auto* player = host->engine().FindObjectOfType<platform::PlayerDamageHandler>();
    int fewestAlive = std::numeric_limits<int>::max();
    for (auto _ : state) {
        // The idle player is kept alive so the fight goes on for the whole run.
        if (player) player->SetCurrentHealth(100);
        host->Step();
        if (game::GameManager::Instance)
            fewestAlive = std::min(fewestAlive, game::GameManager::Instance->EnemyLiveCount());
    }
    state.counters["frames"] = static_cast<double>(state.iterations());
    state.counters["alive_at_end"] = game::GameManager::Instance ? game::GameManager::Instance->EnemyLiveCount() : 0;
    state.counters["fewest_alive"] = fewestAlive == std::numeric_limits<int>::max() ? 0 : fewestAlive;
    host.reset();
    std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_MissionFrame, MissionTest, "MissionTest")->Iterations(kFightFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrame, Scene1, "Scene1")->Iterations(kFightFrames)->Unit(benchmark::kMicrosecond);

} // namespace
