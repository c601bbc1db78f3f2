// One trigger of the event bus with 1, 10 and 100 listeners, without and with an int argument, side
// by side with a plain loop over std::function and with Boost.Signals2 (thread-safe by default, and
// with a no-op mutex like our single-threaded bus).
//
//   ./build/bench/longshot_bench --benchmark_filter=Trigger --benchmark_min_time=0.05

#include "core/events/EventManager.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr const char* Event = "On_Weapon_Fired";

struct Counter {
    std::int64_t total = 0;
    void OnNone() { ++total; }
    void OnInt(int value) { total += value; }
};

std::int64_t Total(const std::vector<Counter>& counters) {
    std::int64_t sum = 0;
    for (const Counter& c : counters) sum += c.total;
    return sum;
}

using SingleThreadedSignal =
    boost::signals2::signal_type<void(), boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;
using SingleThreadedIntSignal =
    boost::signals2::signal_type<void(int), boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

void PlainLoop_NoArg(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void()>> listeners;
    for (Counter& c : counters) listeners.emplace_back([&c] { c.OnNone(); });
    for (auto _ : state) {
        for (const auto& listener : listeners) listener();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Total(counters));
}

void EventBus_NoArg(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    game::EventManager bus;
    for (Counter& c : counters) bus.AddEventListener(Event, &c, &Counter::OnNone);
    for (auto _ : state) {
        bus.TriggerEvent(Event);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Total(counters));
}

template <class Signal>
void Signals2_NoArg(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    Signal signal;
    for (Counter& c : counters) signal.connect([&c] { c.OnNone(); });
    for (auto _ : state) {
        signal();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Total(counters));
}

void PlainLoop_Int(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(int)>> listeners;
    for (Counter& c : counters) listeners.emplace_back([&c](int value) { c.OnInt(value); });
    for (auto _ : state) {
        for (const auto& listener : listeners) listener(7);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Total(counters));
}

void EventBus_Int(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    game::EventManager bus;
    for (Counter& c : counters) bus.AddEventListener(Event, &c, &Counter::OnInt);
    for (auto _ : state) {
        bus.TriggerEvent(Event, 7);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Total(counters));
}

template <class Signal>
void Signals2_Int(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    Signal signal;
    for (Counter& c : counters) signal.connect([&c](int value) { c.OnInt(value); });
    for (auto _ : state) {
        signal(7);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Total(counters));
}

} // namespace

BENCHMARK(PlainLoop_NoArg)->Name("Trigger/NoArg/PlainLoop")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(EventBus_NoArg)->Name("Trigger/NoArg/EventBus")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_TEMPLATE(Signals2_NoArg, boost::signals2::signal<void()>)
    ->Name("Trigger/NoArg/Signals2")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100);
BENCHMARK_TEMPLATE(Signals2_NoArg, SingleThreadedSignal)
    ->Name("Trigger/NoArg/Signals2NoLock")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100);
BENCHMARK(PlainLoop_Int)->Name("Trigger/Int/PlainLoop")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(EventBus_Int)->Name("Trigger/Int/EventBus")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_TEMPLATE(Signals2_Int, boost::signals2::signal<void(int)>)
    ->Name("Trigger/Int/Signals2")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100);
BENCHMARK_TEMPLATE(Signals2_Int, SingleThreadedIntSignal)
    ->Name("Trigger/Int/Signals2NoLock")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100);
