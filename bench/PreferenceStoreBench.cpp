#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed afterwards.
struct ScratchStore {
    fs::path folder;
    std::unique_ptr<platform::PreferenceStore> store;
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "longshot-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) folder = pattern;
        store = std::make_unique<platform::PreferenceStore>(folder / "prefs.db");
    }
    ~ScratchStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// One committed, flushed write: the cost a caller pays for a durable SetInt.
void BM_PreferenceStoreSetInt(benchmark::State& state) {
    ScratchStore s;
    int i = 0;
    for (auto _ : state) s.store->SetInt("coins", ++i);
}
BENCHMARK(BM_PreferenceStoreSetInt);

void BM_PreferenceStoreGetInt(benchmark::State& state) {
    ScratchStore s;
    s.store->SetInt("coins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(s.store->GetInt("coins"));
}
BENCHMARK(BM_PreferenceStoreGetInt);

} // namespace
