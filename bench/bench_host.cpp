// bench_host.cpp - the window host's costs.
//
// BM_PresentChangedFrame: one changed 640 x 480 frame converted through the
// palette, uploaded and presented, on SDL's invisible dummy video driver (so it
// runs anywhere; a real display adds the compositor's share).
// BM_WindowDelays: 100 x crt::delay(20) in a real window, against 2 s of wall
// time. It opens a window, so it runs only when TORTEL_BENCH_WINDOW is set
// (bench/host_figures.sh sets it and runs it under Xvfb).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "hosts/host.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"

namespace {

void BM_PresentChangedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  hosts::WindowOptions options;
  options.title = "BENCH";
  options.scale = static_cast<int>(state.range(0));
  options.mute = true;
  options.allow_invisible = true;
  std::unique_ptr<hosts::Host> window;
  try {
    window = hosts::open_window(options);
  } catch (const std::exception& error) {
    unsetenv("SDL_VIDEODRIVER");
    state.SkipWithError(error.what());
    return;
  }
  std::array<std::uint32_t, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const graph::Rgb c = graph::VGA_PALETTE[i];
    palette[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  std::vector<std::uint8_t> pixels(640 * 480);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i / 7) % 16);
  std::size_t changed = 0;
  for (auto _ : state) {
    pixels[changed] = static_cast<std::uint8_t>((pixels[changed] + 1) % 16);
    changed = (changed + 4099) % pixels.size();
    window->present({pixels.data(), 640, 480, &palette});
  }
  window.reset();
  unsetenv("SDL_VIDEODRIVER");
}
BENCHMARK(BM_PresentChangedFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WindowDelays(benchmark::State& state) {
  if (std::getenv("TORTEL_BENCH_WINDOW") == nullptr) {
    state.SkipWithError("opens a window: run bench/host_figures.sh");
    return;
  }
  try {
    host::configure({"--mute", "--scale", "1"}, "BENCH");
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) crt::delay(20);
  }
  host::configure({"--headless", "--speed", "max"});
}
BENCHMARK(BM_WindowDelays)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
