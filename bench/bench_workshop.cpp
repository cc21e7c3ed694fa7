// bench_workshop.cpp - the interactive workshop's costs on a headless screen
// with no simulated drawing time, in a session of a hundred commands (colours,
// moves, turns, a procedure and random numbers):
// BM_WorkshopUndoHundredth: ANNULE of the 100th command, the session replayed
// unseen from a fresh turtle to the 99th (target at most 50 ms).
// BM_WorkshopEnterToFirstDrawing: from Enter to the first turtle command of
// the typed line drawn (the line kept in the history file, parsed, run up to its
// first move); target within one display frame, 16.7 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "atelier/workshop.h"
#include "bench/turtle_screen.h"

namespace {

std::string command(int i) {
  return "COULEUR " + std::to_string(1 + i % 15) + " AV " + std::to_string(3 + i % 11) + " TD " +
         std::to_string(i * 37 % 360) + (i % 10 == 0 ? " TRAIT HASARD 30" : "");
}

atelier::WorkshopOptions options() {
  atelier::WorkshopOptions options;
  options.language = logo::Language::fr;
  options.history_file = std::filesystem::temp_directory_path() / "tortel-bench-workshop-history";
  options.transcript = false;
  return options;
}

void hundred_commands(atelier::Session& session) {
  host::set_unseen_answer(13);  // what a replay answers the turtle's panel, as atelier sets it
  session.enter("POUR TRAIT :N AV :N TD 1 FIN");
  for (int i = 1; i <= 100; ++i) session.enter(command(i));
}

// Times measure() in a session of a hundred commands; restore() puts the session back after it.
template <typename Measure, typename Restore>
void in_session(benchmark::State& state, Measure measure, Restore restore) {
  turtle_screen();
  atelier::Session session(options());
  hundred_commands(session);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    measure(session);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    restore(session);
  }
  std::filesystem::remove(options().history_file);
}

void BM_WorkshopUndoHundredth(benchmark::State& state) {
  in_session(state, [](atelier::Session& s) { s.undo(); }, [](atelier::Session& s) { s.redo(); });
}
BENCHMARK(BM_WorkshopUndoHundredth)->UseManualTime()->Unit(benchmark::kMillisecond);

// The observer's first call comes as the line's first move begins; timing the
// whole line "AV 1" bounds it from above.
void BM_WorkshopEnterToFirstDrawing(benchmark::State& state) {
  in_session(state, [](atelier::Session& s) { s.enter("AV 1"); }, [](atelier::Session& s) { s.undo(); });
}
BENCHMARK(BM_WorkshopEnterToFirstDrawing)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
