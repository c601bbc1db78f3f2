// Wall time of a headless boot from the splash to "Start", stepping game time as fast as it can.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/notifications/NotificationInfo.h"
#include "platform/log/Log.h"

namespace {

void BM_HeadlessBootToStart(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "longshot-bench-boot";
    platform::Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(home);
        game::GameConst::ResetInstance();
        game::NotificationInfo::ResetInstance();
        state.ResumeTiming();

        host::HostOptions options;
        options.home = home;
        options.language = "Japanese";
        options.operatingSystem = "Android OS 8.0.0 / API-26 (OPR6.170623.013)";
        host::GameHost host(options);
        host.Boot();
        int frames = 0;
        while (host.engine().scenes().activeSceneName() != "Start" && frames < 1000) {
            host.Step();
            ++frames;
        }
        benchmark::DoNotOptimize(frames);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_HeadlessBootToStart)->Unit(benchmark::kMillisecond);

} // namespace
