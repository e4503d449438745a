#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A throwaway store file in the temp folder, removed with its log afterwards.
struct TempStore {
    fs::path dir = fs::temp_directory_path() / ("settings_store_bench-" + std::to_string(getpid()));
    engine::SettingsStore store{dir / "settings.db"};
    ~TempStore() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Every set is a committed, synced transaction, so this measures the disk's flush.
void BM_SettingsSetInt(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) t.store.setInt("levelIndex", ++i);
}
BENCHMARK(BM_SettingsSetInt);

void BM_SettingsGetInt(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 100; ++i) t.store.setInt("SaveID-" + std::to_string(i), i);
    t.store.setInt("levelIndex", 7);
    for (auto _ : state) benchmark::DoNotOptimize(t.store.getInt("levelIndex"));
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace
