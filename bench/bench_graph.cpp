// bench_graph.cpp - speed of the graphics service's core primitives, in pixels
// written per second, beside a plain memset of the screen (the physical
// reference) and, when SDL2_gfx is available, the same shapes drawn by SDL2_gfx
// into an 8-bit SDL surface (BM_Peer*).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "platform/graph.h"
#include "platform/graph/screen.h"

#ifdef TORTEL_HAVE_SDL2_GFX
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#endif

namespace {

// Counts the pixels that drawing calls report.
struct PixelCounter : graph::Observer {
  long pixels = 0;
  void drawn(graph::Work, long n) override { pixels += n; }
  void mode_changed(bool) override {}
};

// A fresh VGA screen, counted, for the length of one benchmark.
class Screen {
 public:
  Screen() : use_(context_) {
    int driver = graph::DETECT, mode = 0;
    graph::initgraph(driver, mode, "");
    graph::set_observer(&counter_);
  }
  ~Screen() { graph::set_observer(nullptr); }
  // Forgets the pixels of the set-up drawing.
  void restart() { counter_.pixels = 0; }
  long pixels() const { return counter_.pixels; }
  void finish(benchmark::State& state) const { state.SetItemsProcessed(counter_.pixels); }

 private:
  graph::Context context_;
  graph::UseContext use_;
  PixelCounter counter_;
};

struct Segment {
  int x1, y1, x2, y2;
};

// Lines 200 px long along their longer axis, anywhere on the screen and in any
// direction, from a fixed seed: each round draws the next 64 of them, so that no
// round repeats the one before.
std::vector<Segment> random_lines_200() {
  constexpr int COUNT = 64 * 64;
  std::mt19937 random(200);
  std::uniform_int_distribution<int> across(0, 200), x_start(0, 639 - 200), y_start(0, 479 - 200);
  std::vector<Segment> lines;
  for (int i = 0; i < COUNT; ++i) {
    const int x = x_start(random), y = y_start(random), minor = across(random);
    // Shallow or steep, rising or falling.
    const bool steep = i & 1, falling = i & 2;
    const int dx = steep ? minor : 200, dy = steep ? 200 : minor;
    lines.push_back(falling ? Segment{x, y + dy, x + dx, y} : Segment{x, y, x + dx, y + dy});
  }
  return lines;
}

// The next 64 lines of the pool after `round` rounds.
std::span<const Segment> lines_of_round(const std::vector<Segment>& pool, std::size_t round) {
  constexpr std::size_t PER_ROUND = 64;
  return std::span(pool).subspan(round * PER_ROUND % pool.size(), PER_ROUND);
}

long line_pixels(const Segment& s) { return std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1; }

// A regular pentagon 280 px across.
std::vector<graph::Point> pentagon() {
  std::vector<graph::Point> points;
  for (int i = 0; i < 5; ++i) {
    const double a = std::numbers::pi / 2 + 2 * std::numbers::pi * i / 5;
    points.push_back({static_cast<int>(std::lround(320 + 140 * std::cos(a))),
                      static_cast<int>(std::lround(240 - 140 * std::sin(a)))});
  }
  return points;
}

constexpr long SCREEN_PIXELS = 640L * 480;

void BM_MemsetScreen(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(SCREEN_PIXELS);
  int color = 0;
  for (auto _ : state) {
    std::memset(buffer.data(), ++color & 15, buffer.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SCREEN_PIXELS);
}
BENCHMARK(BM_MemsetScreen);

void BM_Line200(benchmark::State& state) {
  Screen screen;
  const std::vector<Segment> pool = random_lines_200();
  std::size_t round = 0;
  for (auto _ : state) {
    for (const Segment& s : lines_of_round(pool, round++)) graph::line(s.x1, s.y1, s.x2, s.y2);
    benchmark::ClobberMemory();
  }
  screen.finish(state);
}
BENCHMARK(BM_Line200);

void BM_BarFullScreen(benchmark::State& state) {
  Screen screen;
  int color = 0;
  for (auto _ : state) {
    graph::setfillstyle(graph::SOLID_FILL, ++color & 15);
    graph::bar(0, 0, 639, 479);
    benchmark::ClobberMemory();
  }
  screen.finish(state);
}
BENCHMARK(BM_BarFullScreen);

void BM_FillPolyPentagon(benchmark::State& state) {
  Screen screen;
  const std::vector<graph::Point> points = pentagon();
  for (auto _ : state) {
    graph::fillpoly(points);
    benchmark::ClobberMemory();
  }
  screen.finish(state);
}
BENCHMARK(BM_FillPolyPentagon);

// Flood fills of a few shapes: each round fills the same region with another
// colour. The whole screen; a 16 x 16 square; the screen cut by white walls on
// every other row into one corridor that runs back and forth (each filled row
// lies between two long walls); the whole screen in a pattern.
enum class Region { screen, square_16, walled_rows };

void draw_region(Region region) {
  graph::setcolor(graph::WHITE);
  if (region == Region::square_16) graph::rectangle(300, 200, 317, 217);
  if (region == Region::walled_rows) {
    for (int y = 1; y < 479; y += 2) {
      // The gap alternates between the right and the left end.
      const bool gap_right = (y / 2) % 2 == 0;
      graph::line(gap_right ? 0 : 1, y, gap_right ? 638 : 639, y);
    }
  }
}

void run_flood_fill(benchmark::State& state, Region region, int pattern) {
  Screen screen;
  draw_region(region);
  const int x = region == Region::square_16 ? 308 : 0, y = region == Region::square_16 ? 208 : 0;
  screen.restart();
  int color = 0;
  for (auto _ : state) {
    graph::setfillstyle(pattern, 1 + (++color & 7));
    graph::floodfill(x, y, graph::WHITE);
    benchmark::ClobberMemory();
  }
  screen.finish(state);
}

void BM_FloodFillFullScreen(benchmark::State& state) { run_flood_fill(state, Region::screen, graph::SOLID_FILL); }
BENCHMARK(BM_FloodFillFullScreen)->Unit(benchmark::kMicrosecond);

void BM_FloodFill16x16(benchmark::State& state) { run_flood_fill(state, Region::square_16, graph::SOLID_FILL); }
BENCHMARK(BM_FloodFill16x16)->Unit(benchmark::kMicrosecond);

void BM_FloodFillWalledRows(benchmark::State& state) {
  run_flood_fill(state, Region::walled_rows, graph::SOLID_FILL);
}
BENCHMARK(BM_FloodFillWalledRows)->Unit(benchmark::kMicrosecond);

void BM_FloodFillPatternFullScreen(benchmark::State& state) {
  run_flood_fill(state, Region::screen, graph::XHATCH_FILL);
}
BENCHMARK(BM_FloodFillPatternFullScreen)->Unit(benchmark::kMicrosecond);

void BM_PutImageXor31(benchmark::State& state) {
  Screen screen;
  graph::setcolor(graph::YELLOW);
  graph::setfillstyle(graph::SOLID_FILL, graph::LIGHTBLUE);
  const graph::Point shape[] = {{15, 1}, {10, 15}, {20, 15}, {15, 1}};
  graph::fillpoly(shape);
  std::vector<std::uint8_t> sprite(graph::imagesize(0, 0, 30, 30));
  graph::getimage(0, 0, 30, 30, sprite);
  screen.restart();
  for (auto _ : state) {
    graph::putimage(300, 200, sprite, graph::XOR_PUT);
    benchmark::ClobberMemory();
  }
  screen.finish(state);
}
BENCHMARK(BM_PutImageXor31);

void BM_PaletteToRgba(benchmark::State& state) {
  Screen screen;
  graph::setfillstyle(graph::XHATCH_FILL, graph::LIGHTRED);
  graph::bar(0, 0, 639, 479);
  std::vector<std::uint32_t> out(SCREEN_PIXELS);
  for (auto _ : state) {
    graph::to_rgba(*graph::screen(), out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SCREEN_PIXELS);
}
BENCHMARK(BM_PaletteToRgba)->Unit(benchmark::kMicrosecond);

#ifdef TORTEL_HAVE_SDL2_GFX

// An 8-bit SDL surface with the VGA palette and a software renderer on it.
class PeerScreen {
 public:
  PeerScreen() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colors[16];
    for (int i = 0; i < 16; ++i)
      colors[i] = {graph::VGA_PALETTE[i].r, graph::VGA_PALETTE[i].g, graph::VGA_PALETTE[i].b, 255};
    SDL_SetPaletteColors(surface_->format->palette, colors, 0, 16);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  ~PeerScreen() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool ok(benchmark::State& state) const {
    if (surface_ && renderer_) return true;
    state.SkipWithError(SDL_GetError());
    return false;
  }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

constexpr Uint32 PEER_YELLOW = 0xFF55FFFF;  // 0xAABBGGRR as SDL2_gfx takes it

void BM_PeerLine200(benchmark::State& state) {
  PeerScreen peer;
  if (!peer.ok(state)) return;
  const std::vector<Segment> pool = random_lines_200();
  std::size_t round = 0;
  long pixels = 0;
  for (auto _ : state) {
    for (const Segment& s : lines_of_round(pool, round++)) {
      lineColor(peer.renderer(), static_cast<Sint16>(s.x1), static_cast<Sint16>(s.y1), static_cast<Sint16>(s.x2),
                static_cast<Sint16>(s.y2), PEER_YELLOW);
      pixels += line_pixels(s);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_PeerLine200);

void BM_PeerBarFullScreen(benchmark::State& state) {
  PeerScreen peer;
  if (!peer.ok(state)) return;
  for (auto _ : state) {
    boxColor(peer.renderer(), 0, 0, 639, 479, PEER_YELLOW);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SCREEN_PIXELS);
}
BENCHMARK(BM_PeerBarFullScreen);

void BM_PeerFillPolyPentagon(benchmark::State& state) {
  const std::vector<graph::Point> points = pentagon();
  // The pixels that our fillpoly writes for the same pentagon, so the figures compare.
  long per_call = 0;
  {
    Screen screen;
    graph::fillpoly(points);
    per_call = screen.pixels();
  }
  PeerScreen peer;
  if (!peer.ok(state)) return;
  std::vector<Sint16> xs, ys;
  for (const graph::Point& p : points) {
    xs.push_back(static_cast<Sint16>(p.x));
    ys.push_back(static_cast<Sint16>(p.y));
  }
  for (auto _ : state) {
    filledPolygonColor(peer.renderer(), xs.data(), ys.data(), static_cast<int>(xs.size()), PEER_YELLOW);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * per_call);
}
BENCHMARK(BM_PeerFillPolyPentagon);

void BM_PeerPaletteToRgba(benchmark::State& state) {
  PeerScreen peer;
  if (!peer.ok(state)) return;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  for (auto _ : state) {
    SDL_BlitSurface(peer.surface(), nullptr, out, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(out);
  state.SetItemsProcessed(state.iterations() * SCREEN_PIXELS);
}
BENCHMARK(BM_PeerPaletteToRgba)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace
