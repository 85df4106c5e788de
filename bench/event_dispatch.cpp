// The event bus on the paths the game takes every frame: an immediate dispatch to a handful of
// subscribers, and deferred dispatches drained once per frame. The baseline calls the same
// subscribers through a plain vector of std::function, the cheapest thing the bus could be.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/EventKit.h"

namespace {

struct Counter {
    int64_t sum = 0;
    void Add(int v) { sum += v; }
};

void BM_PlainFunctionCalls(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(int)>> fns;
    for (auto& c : counters)
        fns.emplace_back([&c](int v) { c.Add(v); });
    for (auto _ : state) {
        for (auto& f : fns)
            f(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainFunctionCalls)->Arg(1)->Arg(8);

void BM_ImmediateDispatch(benchmark::State& state) {
    EventKit bus;
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (auto& c : counters)
        bus.AddEvent("Event_CoinChange", EventDelegate<int>(&c, &Counter::Add));
    const std::string id = "Event_CoinChange";
    for (auto _ : state) {
        bus.DispatchEvent(id, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImmediateDispatch)->Arg(1)->Arg(8);

// 16 deferred dispatches queued and drained, as one frame's Update would.
void BM_DeferredFrame(benchmark::State& state) {
    EventKit bus;
    Counter c;
    bus.AddEvent("Event_Deferred", EventDelegate<int>(&c, &Counter::Add));
    const std::string id = "Event_Deferred";
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i)
            bus.DispatchEvent(id, i, true);
        bus.Update();
    }
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_DeferredFrame);

} // namespace
