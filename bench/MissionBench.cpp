// CPU time of one frame of a level-40 mission with soldiers alive and firing at an idle player:
// five (the level's batch) and twenty.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

#include "MissionHost.h"
#include "mission/GameManager.h"
#include "platform/kits/fps/PlayerDamageHandler.h"

namespace {

// The mission with `soldiers` alive at once (the level's batch is five; more come in one batch
// when asked), stepped until they are all out and fighting.
std::unique_ptr<host::GameHost> StartMission(const std::filesystem::path& home, const char* scene, int soldiers) {
    auto host = bench::StartLevel40(home, scene);
    host->Step(); // the manager starts: the level's rules, the first batch 2 s later
    if (auto* gm = game::GameManager::Instance.get(); gm && soldiers != gm->_eachPerEnemy) {
        gm->_eachPerEnemy = soldiers;
        gm->_enemiesCount = std::max(gm->_enemiesCount, 2 * soldiers);
    }
    for (int i = 0; i < 600; ++i) {
        host->Step();
        if (game::GameManager::Instance && game::GameManager::Instance->EnemyLiveCount() >= soldiers && i > 240) break;
    }
    return host;
}

// A fixed number of frames inside the fight, from one start: the level's 10-minute clock and the
// soldiers still coming keep it a fight (about 36,000 frames in all), and a time-based count
// would also measure what follows it, or start the game again for each estimate.
constexpr int kFightFrames = 20000;

void BM_MissionFrame(benchmark::State& state, const char* scene, int soldiers) {
    const auto home = std::filesystem::temp_directory_path() / "longshot-bench-mission";
    auto host = StartMission(home, scene, soldiers);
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
BENCHMARK_CAPTURE(BM_MissionFrame, MissionTest, "MissionTest", 5)
    ->Iterations(kFightFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrame, Scene1, "Scene1", 5)->Iterations(kFightFrames)->Unit(benchmark::kMicrosecond);
// The cost of a frame is to grow at most linearly with the soldiers: compare with the five above.
BENCHMARK_CAPTURE(BM_MissionFrame, MissionTest_20_soldiers, "MissionTest", 20)
    ->Iterations(kFightFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrame, Scene1_20_soldiers, "Scene1", 20)
    ->Iterations(kFightFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace
