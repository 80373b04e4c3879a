// Latency of SetInt on the desktop SQLite preference store, one committed write per call.
// The store lives in a fresh folder under $TMPDIR (or /tmp); reports the median and the 99th
// percentile of single calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/sqlite_preference_store.h"
#include "engine/log.h"

namespace {

void BM_SetInt(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "pelko-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    std::vector<double> micros;
    {
        desktop::SqlitePreferenceStore store(folder / "preferences.db");
        int value = 0;
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            store.SetInt(value % 2 == 0 ? "BEST_SCORE" : "TIMES_APP_OPENED", value);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            ++value;
        }
    }
    std::filesystem::remove_all(folder);
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

BENCHMARK(BM_SetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
