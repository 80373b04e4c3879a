// Loading the characters and the playroom from their glTF files as a scene does the first
// time (read, parse, check every accessor, decode the textures), without the cache.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backends/headless/headless_services.h"
#include "engine/log.h"
#include "engine/model/gltf_loader.h"
#include "platform/device.h"
#include "platform/services.h"

namespace {

void LoadAll(benchmark::State& state, std::initializer_list<const char*> files) {
    engine::log::SetConsoleEnabled(false);
    headless::HeadlessServices services;
    const std::filesystem::path folder =
        std::filesystem::path(platform::DeviceInfo().streamingDataPath()) / "Characters";
    for (auto _ : state) {
        for (const char* file : files) {
            auto model = engine::LoadModelFile(folder / file);
            if (!model) {
                state.SkipWithError("a model is missing or refused");
                return;
            }
            benchmark::DoNotOptimize(model);
        }
    }
}

void BM_LoadCharacters(benchmark::State& state) {
    LoadAll(state, {"pelko.glb", "frog.glb"});
}
BENCHMARK(BM_LoadCharacters)->Unit(benchmark::kMillisecond);

void BM_LoadCharactersAndPlayroom(benchmark::State& state) {
    LoadAll(state, {"pelko.glb", "frog.glb", "playroom.glb"});
}
BENCHMARK(BM_LoadCharactersAndPlayroom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
