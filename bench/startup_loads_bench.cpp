// Time from starting the three start-up loads (texts, app configuration, ads configuration)
// to the last of their callbacks, against the embedded configuration host on loopback, with
// the real curl client. Frames are paced in real time: range(0) is the frame length in
// milliseconds (16 is a 60 Hz display).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "backends/confighost/static_file_server.h"
#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "backends/sdl/curl_http_client.h"
#include "core/data_manager.h"
#include "core/process_objects.h"
#include "engine/log.h"
#include "pelko_build_info.h"

namespace {

class Loader : public engine::Component {};

void BM_StartupLoads(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    confighost::StaticFileServer host(PELKO_DATA_FOLDER);
    if (!host.Start()) {
        state.SkipWithError("the configuration host did not start");
        return;
    }
    const auto frame = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        pelko::ResetProcessObjects();
        headless::HeadlessServices services;
        desktop::CurlHttpClient http({});
        platform::Services withNetwork = platform::Installed();
        withNetwork.http = &http;
        platform::Install(withNetwork);
        headless::HeadlessDriver driver;
        driver.engine().OnFrameStart([&http] { http.Poll(); });
        auto& loader = driver.engine().CreateObject("Splash").AddComponent<Loader>();
        pelko::DataManager& data = pelko::DataManager::Manager();
        data.configHost = host.baseUrl();

        int callbacks = 0;
        const auto start = std::chrono::steady_clock::now();
        loader.StartCoroutine(data.ReadLanguages([&](bool) { ++callbacks; }));
        loader.StartCoroutine(data.LoadConfig([&](bool) { ++callbacks; }));
        loader.StartCoroutine(data.LoadAdsConfig([&](bool) { ++callbacks; }));
        auto next = start;
        while (callbacks < 3) {
            next += frame;
            std::this_thread::sleep_until(next);
            driver.Step();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!data.config || !data.adsConfig) {
            state.SkipWithError("a load failed");
            break;
        }
    }
    pelko::ResetProcessObjects();
}

BENCHMARK(BM_StartupLoads)
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
