// Benchmarks of the turtle library on a headless screen with no simulated
// drawing time: a step (forwrd 5, turnright 5) with the turtle hidden and shown,
// and a quarter arc travelled by arcr.
#include <benchmark/benchmark.h>

#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace {

// Opens a headless screen once; puts the turtle back at the centre, hidden,
// pen down, no pause.
void turtle_screen() {
  static bool open = false;
  if (!open) {
    host::configure({"--headless", "--speed", "max"});
    tortel::startup();
    int driver = graph::DETECT;
    int mode = 0;
    graph::initgraph(driver, mode, "");
    open = true;
  }
  tortel::hideturtle();
  tortel::windturtle(0, 0, graph::getmaxx(), graph::getmaxy(), true);
  tortel::pause = 0;
  graph::setcolor(graph::YELLOW);
}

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
