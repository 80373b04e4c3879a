// One frame of the headless engine with 1,000 active components whose Update does nothing.
#include <benchmark/benchmark.h>

#include "backends/headless/headless_driver.h"
#include "engine/log.h"

namespace {

class Idle : public engine::Component {
  protected:
    void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    headless::HeadlessDriver driver;
    for (int i = 0; i < state.range(0); ++i) {
        driver.engine().CreateObject("idle").AddComponent<Idle>();
    }
    driver.Step();  // every Start has run
    for (auto _ : state) {
        driver.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
