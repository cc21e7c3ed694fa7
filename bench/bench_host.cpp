// bench_host.cpp - the window backend's costs.
//
// BM_PresentChangedFrame: a whole 640 x 480 frame changed, converted through
// the palette, scaled and shown, on SDL's invisible dummy video driver (so it
// runs anywhere; a real display adds the X server's share). Beside it,
// BM_PresentTurtleStep: the services' presenter showing one step of a turtle
// walk (the 31 x 31 sprite taken off and put back 3 pixels on), which converts
// and scales only the rectangle that changed.
// BM_WindowDelays: 100 x crt::delay(20) in a real window, against 2 s of wall
// time. BM_WindowEmptyPoll: one crt::keypressed() that finds no key in a real
// window, the time headless runs let pass for each. Both open a window, so
// they run only when TORTEL_BENCH_WINDOW is set (bench/host_figures.sh sets it
// and runs them under Xvfb, where it also takes the CPU share of the demo's
// robot walk).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "backends/backend.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "platform/services/presenter.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

// A window on the dummy video driver, or nullptr after skipping the benchmark.
std::unique_ptr<backend::Backend> dummy_window(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  backend::WindowOptions options;
  options.title = "BENCH";
  options.scale = static_cast<int>(state.range(0));
  options.mute = true;
  options.allow_invisible = true;
  try {
    return backend::open_window(options);
  } catch (const std::exception& error) {
    unsetenv("SDL_VIDEODRIVER");
    state.SkipWithError(error.what());
    return nullptr;
  }
}

void BM_PresentChangedFrame(benchmark::State& state) {
  std::unique_ptr<backend::Backend> window = dummy_window(state);
  if (!window) return;
  graph::Framebuffer frame(WIDTH, HEIGHT);
  for (int i = 0; i < WIDTH * HEIGHT; ++i) frame.data()[i] = static_cast<std::uint8_t>((i / 7) % 16);
  std::vector<std::uint32_t> rgba(WIDTH * HEIGHT);
  std::size_t changed = 0;
  for (auto _ : state) {
    frame.data()[changed] = static_cast<std::uint8_t>((frame.data()[changed] + 1) % 16);
    changed = (changed + 4099) % rgba.size();
    graph::to_rgba(frame, rgba);
    window->present({rgba.data(), WIDTH, HEIGHT, {0, 0, WIDTH, HEIGHT}});
  }
  window.reset();
  unsetenv("SDL_VIDEODRIVER");
}
BENCHMARK(BM_PresentChangedFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Forwards to a backend but claims a refresh rate so high that every call of
// the presenter finds a frame due.
class Unpaced final : public backend::Backend {
 public:
  explicit Unpaced(backend::Backend& inner) : inner_(inner) {}
  void present(const backend::Frame& frame) override { inner_.present(frame); }
  void show_text_mode() override { inner_.show_text_mode(); }
  std::int64_t now_us() const override { return ++now_; }
  void wait_until(std::int64_t deadline_us, std::vector<backend::Event>& out) override {
    inner_.wait_until(deadline_us, out);
  }
  void tone(unsigned hz) override { inner_.tone(hz); }
  int refresh_rate() const override { return 1'000'000; }
  bool has_input() const override { return true; }
  void show_status(const std::string& text) override { inner_.show_status(text); }

 private:
  backend::Backend& inner_;
  mutable std::int64_t now_ = 0;
};

void BM_PresentTurtleStep(benchmark::State& state) {
  std::unique_ptr<backend::Backend> window = dummy_window(state);
  if (!window) return;
  Unpaced unpaced(*window);
  graph::Context context;
  const graph::UseContext use(context);
  int driver = graph::VGA, mode = graph::VGAHI;
  graph::initgraph(driver, mode, "");
  for (int y = 0; y < HEIGHT; y += 40) graph::line(0, y, WIDTH - 1, HEIGHT - 1 - y);  // something to walk over
  std::vector<std::uint8_t> sprite(graph::imagesize(0, 0, 30, 30));
  graph::setfillstyle(graph::SOLID_FILL, graph::LIGHTBLUE);
  graph::bar(100, 100, 130, 130);
  graph::getimage(100, 100, 130, 130, sprite);
  services::Presenter presenter(unpaced, "", "BENCH");
  presenter.show_if_due();  // the whole screen once
  int x = 40;
  for (auto _ : state) {
    graph::putimage(x, 200, sprite, graph::XOR_PUT);
    x = x + 3 < WIDTH - 40 ? x + 3 : 40;
    graph::putimage(x, 200, sprite, graph::XOR_PUT);
    presenter.show_if_due();
  }
  window.reset();
  unsetenv("SDL_VIDEODRIVER");
}
BENCHMARK(BM_PresentTurtleStep)->Arg(2)->Unit(benchmark::kMicrosecond);

// Configures a real window for the benchmark; false after skipping it.
bool open_real_window(benchmark::State& state) {
  if (std::getenv("TORTEL_BENCH_WINDOW") == nullptr) {
    state.SkipWithError("opens a window: run bench/host_figures.sh");
    return false;
  }
  try {
    host::configure({"--mute", "--scale", "1"}, "BENCH");
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return false;
  }
  return true;
}

void BM_WindowDelays(benchmark::State& state) {
  if (!open_real_window(state)) return;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) crt::delay(20);
  }
  host::configure({"--headless", "--speed", "max"});
}
BENCHMARK(BM_WindowDelays)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WindowEmptyPoll(benchmark::State& state) {
  if (!open_real_window(state)) return;
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");  // a screen to show, as an animation has
  for (auto _ : state) benchmark::DoNotOptimize(crt::keypressed());
  graph::closegraph();
  host::configure({"--headless", "--speed", "max"});
}
BENCHMARK(BM_WindowEmptyPoll)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
