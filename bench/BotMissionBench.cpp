// A whole level-40 mission played by the built-in player on each map from a first start (it takes
// its rifle from the weapon choice), headless: simulated frames per second of wall time, and the
// process's peak memory, with the kills, headshots and frame of the end. On a busy machine the frames
// per second of the thread's own processor time ("cpu_frames_per_s") are the steadier figure;
// "awake_body_frames" counts the rigid bodies simulated, frame by frame (most of them corpses).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "MissionHost.h"
#include "app/host/Bot.h"
#include "mission/GameManager.h"
#include "mission/GameState.h"
#include "platform/physics/Physics.h"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_BotMission(benchmark::State& state, const char* scene) {
    const auto home = std::filesystem::temp_directory_path() / "longshot-bench-bot";
    for (auto _ : state) {
        auto host = bench::StartLevel40(home, scene);
        host::Bot bot(host->engine());
        bot.Start(host::Bot::Aim::Head);
        const platform::DynamicsWorld& dynamics = host->engine().Get<platform::Physics>().dynamics();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        long frames = 0;
        long awakeBodyFrames = 0;
        // Until the mission ends (its clock runs 600 s).
        while (frames < 60L * 605) {
            bot.BeforeFrame();
            host->Step();
            ++frames;
            awakeBodyFrames += static_cast<long>(dynamics.awakeBodyCount());
            auto* gm = game::GameManager::Instance.get();
            if (gm && gm->GetCurrentGameState() == game::GameState::GameEnd) break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpuSeconds = ThreadSeconds() - cpuStart;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
        state.counters["cpu_frames_per_s"] = static_cast<double>(frames) / cpuSeconds;
        state.counters["awake_body_frames"] = static_cast<double>(awakeBodyFrames);
        auto* gm = game::GameManager::Instance.get();
        state.counters["won"] = gm && gm->_gameResult == game::GameResult::Win ? 1 : 0;
        // With the frame count, a fingerprint of the simulation: an engine change that is not meant
        // to alter it keeps all three.
        state.counters["kills"] = gm ? gm->KillEnemyNum() : 0;
        state.counters["headshots"] = gm ? gm->HeadShotEnemyNum() : 0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_BotMission, Scene1, "Scene1")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BotMission, Scene2, "Scene2")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BotMission, Scene3, "Scene3")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BotMission, Scene4, "Scene4")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
