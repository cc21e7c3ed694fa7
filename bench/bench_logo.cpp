// Benchmarks of the workshop's language on a headless screen with no simulated
// drawing time: what REPEAT 1000000 [FD 1 RT 1] costs beyond its two library
// calls (target at most 0.3 us a round), the chapter-7 tree at depth 16
// (ARBRE 15: 32,767 calls that draw and 32,768 that stop at once, 65,535 in
// all, 16 deep; target at most 20 ms) and parsing a program of 1 MB (target
// at most 50 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bench/turtle_screen.h"
#include "lang/logo.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace {

class Quiet final : public logo::Observer {
 public:
  void print(const std::string&) override {}
};

// The benchmarks' screen, cleared: a tree leaves lines behind.
void clear_screen() {
  turtle_screen();
  tortel::clearscr();
}

double run_seconds(const std::string& text) {
  logo::Workspace workspace;
  const logo::Chunk chunk = logo::parse(workspace, text);
  Quiet quiet;
  logo::Interpreter interpreter(workspace, quiet);
  const auto start = std::chrono::steady_clock::now();
  interpreter.run(chunk);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both measured in the same run, the library's calls first, so that the
// difference is the language's own cost.
void BM_LogoRepeatBeyondLibrary(benchmark::State& state) {
  constexpr int ROUNDS = 1'000'000;
  double logo_seconds = 0, library_seconds = 0;
  for (auto _ : state) {
    clear_screen();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i) {
      tortel::forwrd(1);
      tortel::turnright(1);
    }
    library_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    clear_screen();
    logo_seconds += run_seconds("REPETE 1000000 [AV 1 TD 1]");
  }
  const double n = static_cast<double>(state.iterations()) * ROUNDS;
  state.counters["library_us_per_round"] = library_seconds / n * 1e6;
  state.counters["logo_us_per_round"] = logo_seconds / n * 1e6;
  state.counters["beyond_us_per_round"] = (logo_seconds - library_seconds) / n * 1e6;
}

// The same tree by the library's calls alone, for comparison.
void library_tree(int n, double l) {
  if (n == 0) return;
  const auto steps = static_cast<std::int16_t>(std::lround(l));
  tortel::forwrd(steps);
  tortel::turnright(45);
  library_tree(n - 1, l / 2);
  tortel::turnleft(90);
  library_tree(n - 1, l / 2);
  tortel::turnright(45);
  tortel::back(steps);
}

void BM_LogoTreeDepth16(benchmark::State& state) {
  const std::string tree =
      "POUR ARBRE :n :l\n  SI :n = 0 [STOP]\n  AV :l TD 45\n  ARBRE :n - 1 :l / 2\n  TG 90\n"
      "  ARBRE :n - 1 :l / 2\n  TD 45 RE :l\nFIN\nARBRE 15 100\n";
  double seconds = 0, library_seconds = 0;
  for (auto _ : state) {
    clear_screen();
    const auto start = std::chrono::steady_clock::now();
    library_tree(15, 100);
    library_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    clear_screen();
    seconds += run_seconds(tree);
  }
  state.counters["ms_per_tree"] = seconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["library_ms_per_tree"] = library_seconds / static_cast<double>(state.iterations()) * 1e3;
}

// A megabyte of procedures and instructions, commented, in both languages.
std::string megabyte_program() {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) {
    const std::string n = std::to_string(i);
    text += "POUR FIGURE" + n + " :cote :angle ; une figure\n  RÉPÈTE 4 [AV :cote * 2 + 1 TD :angle]\n"
            "  SI :cote > 10 [FIGURE" + n + " :cote / 2 :angle]\nFIN\n"
            "TO SHAPE" + n + " :side\n  REPEAT 3 [FD :side RT 120 SETPOS [10 -20]]\nEND\n"
            "FIGURE" + n + " 100 90 SHAPE" + n + " (3 + 4) * 5\n";
  }
  return text;
}

void BM_LogoParseMegabyte(benchmark::State& state) {
  const std::string text = megabyte_program();
  double seconds = 0;
  for (auto _ : state) {
    // The parse alone: the tree's memory is given back after the clock stops.
    logo::Workspace workspace;
    const auto start = std::chrono::steady_clock::now();
    const logo::Chunk chunk = logo::parse(workspace, text);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!chunk.errors.empty()) state.SkipWithError("the program has errors");
    benchmark::DoNotOptimize(chunk.instructions.data());
  }
  state.counters["ms_per_megabyte"] = seconds / static_cast<double>(state.iterations()) * 1e3 * (1 << 20) /
                                      static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_LogoRepeatBeyondLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogoTreeDepth16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoParseMegabyte)->Unit(benchmark::kMillisecond);
