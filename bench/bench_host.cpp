// bench_host.cpp - the window backend's costs.
//
// BM_PresentChangedFrame: one changed 640 x 480 frame converted through the
// palette, uploaded and presented, on SDL's invisible dummy video driver (so it
// runs anywhere; a real display adds the compositor's share).
// BM_WindowDelays: 100 x crt::delay(20) in a real window, against 2 s of wall
// time. It opens a window, so it runs only when TORTEL_BENCH_WINDOW is set
// (bench/host_figures.sh sets it and runs it under Xvfb).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "backends/backend.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"

namespace {

void BM_PresentChangedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  backend::WindowOptions options;
  options.title = "BENCH";
  options.scale = static_cast<int>(state.range(0));
  options.mute = true;
  options.allow_invisible = true;
  std::unique_ptr<backend::Backend> window;
  try {
    window = backend::open_window(options);
  } catch (const std::exception& error) {
    unsetenv("SDL_VIDEODRIVER");
    state.SkipWithError(error.what());
    return;
  }
  graph::Framebuffer frame(640, 480);
  for (int i = 0; i < 640 * 480; ++i) frame.data()[i] = static_cast<std::uint8_t>((i / 7) % 16);
  std::vector<std::uint32_t> rgba(640 * 480);
  std::size_t changed = 0;
  for (auto _ : state) {
    frame.data()[changed] = static_cast<std::uint8_t>((frame.data()[changed] + 1) % 16);
    changed = (changed + 4099) % rgba.size();
    graph::to_rgba(frame, rgba);
    window->present({rgba.data(), 640, 480});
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
