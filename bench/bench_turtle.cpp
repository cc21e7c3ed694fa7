// Benchmarks of the turtle library on a headless screen with no simulated
// drawing time: a step (forwrd 5, turnright 5) with the turtle hidden and shown,
// and a quarter arc travelled by arcr.
#include <benchmark/benchmark.h>

#include "bench/turtle_screen.h"
#include "platform/graph.h"
#include "turtle/tortel.h"

namespace {

void run_steps(benchmark::State& state, bool shown) {
  turtle_screen();
  if (shown) tortel::showturtle();
  for (auto _ : state) {
    tortel::forwrd(5);
    tortel::turnright(5);
  }
  tortel::hideturtle();
  state.SetItemsProcessed(state.iterations());
}

void BM_TurtleStepHidden(benchmark::State& state) { run_steps(state, false); }
void BM_TurtleStepShown(benchmark::State& state) { run_steps(state, true); }

void BM_ArcrQuarter(benchmark::State& state) {
  turtle_screen();
  for (auto _ : state) tortel::arcr(90, 60, graph::LIGHTCYAN);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_TurtleStepHidden);
BENCHMARK(BM_TurtleStepShown);
BENCHMARK(BM_ArcrQuarter);
