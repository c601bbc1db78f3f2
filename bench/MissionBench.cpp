// CPU time of one frame of a level-40 mission with soldiers alive and firing at an idle player.
#include <benchmark/benchmark.h>

#include <filesystem>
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

void BM_MissionFrame(benchmark::State& state, const char* scene) {
    const auto home = std::filesystem::temp_directory_path() / "longshot-bench-mission";
    auto host = StartMission(home, scene);
    auto* player = host->engine().FindObjectOfType<platform::PlayerDamageHandler>();
    for (auto _ : state) {
        // The idle player is kept alive so the fight goes on for the whole run.
        if (player) player->SetCurrentHealth(100);
        host->Step();
    }
    state.counters["alive"] = game::GameManager::Instance ? game::GameManager::Instance->EnemyLiveCount() : 0;
    host.reset();
    std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_MissionFrame, MissionTest, "MissionTest")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MissionFrame, Scene1, "Scene1")->Unit(benchmark::kMicrosecond);

} // namespace
