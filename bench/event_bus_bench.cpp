// Cost of delivering one bus event to N live listeners, against a plain loop of virtual
// calls over the same components. Compare the per_listener counters. The baseline hides each
// pointer from the optimiser so that every call really is dispatched through the vtable.
#include <benchmark/benchmark.h>

#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "core/event_manager.h"
#include "core/process_objects.h"
#include "engine/log.h"

namespace {

class Listener : public engine::Component {
  public:
    Listener() { Handles<&Listener::AddPoints>("AddPoints"); }
    virtual void Direct(std::int32_t points) { total += points; }
    std::int64_t total = 0;

  private:
    void AddPoints(std::int32_t points) { total += points; }
};

struct World {
    explicit World(int count) {
        engine::log::SetConsoleEnabled(false);
        pelko::ResetProcessObjects();
        for (int i = 0; i < count; ++i) {
            auto& listener = driver.engine().CreateObject("listener").AddComponent<Listener>();
            listeners.push_back(&listener);
            pelko::EventManager::Manager().Listen(&listener, pelko::Evento::ADD_POINTS);
        }
    }
    ~World() { pelko::ResetProcessObjects(); }
    headless::HeadlessServices services;
    headless::HeadlessDriver driver;
    std::vector<Listener*> listeners;
};

// Seconds per listener, shown with an SI prefix (n = nanoseconds).
void PerListener(benchmark::State& state) {
    state.counters["per_listener"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SendToListeners(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    auto& bus = pelko::EventManager::Manager();
    const engine::Payload points{std::int32_t{1}};
    for (auto _ : state) {
        bus.Send(pelko::Evento::ADD_POINTS, points);
    }
    benchmark::DoNotOptimize(world.listeners.front()->total);
    PerListener(state);
}

void BM_VirtualCallLoop(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    std::vector<Listener*>& listeners = world.listeners;
    for (auto _ : state) {
        for (Listener* listener : listeners) {
            benchmark::DoNotOptimize(listener);
            listener->Direct(1);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front()->total);
    PerListener(state);
}

BENCHMARK(BM_SendToListeners)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_VirtualCallLoop)->Arg(1)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
