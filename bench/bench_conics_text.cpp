// bench_conics_text.cpp - speed of circles, ellipses and default-font text, in
// pixels written per second, and of the same shapes drawn by SDL2_gfx into an
// 8-bit SDL surface (BM_Peer*) when it is available. The peer figures count the
// pixels SDL2_gfx itself sets on the surface; a peer that sets none is skipped
// with that reason (SDL2_gfx's stringColor, whose glyph textures do not reach an
// 8-bit surface), as a rate of pixels it never drew would mislead.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/graph.h"
#include "platform/graph/screen.h"

#ifdef TORTEL_HAVE_SDL2_GFX
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#endif

namespace {

constexpr std::string_view TEXT_40 = "Programme de demonstration, 40 lettres !";
static_assert(TEXT_40.size() == 40);

// Runs a drawing call on a fresh VGA screen and counts the pixels it reports.
class CountedDrawing : graph::Observer {
 public:
  explicit CountedDrawing(std::function<void()> draw) : draw_(std::move(draw)), use_(context_) {
    int driver = graph::DETECT, mode = 0;
    graph::initgraph(driver, mode, "");
    graph::setcolor(graph::YELLOW);
    graph::set_observer(this);
  }
  ~CountedDrawing() override { graph::set_observer(nullptr); }

  void run(benchmark::State& state) {
    for (auto _ : state) {
      draw_();
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(pixels_);
  }

 private:
  void drawn(graph::Work, long pixels) override { pixels_ += pixels; }
  void mode_changed(bool) override {}

  std::function<void()> draw_;
  graph::Context context_;
  graph::UseContext use_;
  long pixels_ = 0;
};

void circle_100() { graph::circle(320, 240, 100); }
void ellipse_85x30() { graph::ellipse(320, 240, 0, 360, 85, 30); }
void text_40() { graph::outtextxy(0, 236, TEXT_40); }

void BM_Circle100(benchmark::State& state) { CountedDrawing(circle_100).run(state); }
BENCHMARK(BM_Circle100);

void BM_Ellipse85x30(benchmark::State& state) { CountedDrawing(ellipse_85x30).run(state); }
BENCHMARK(BM_Ellipse85x30);

void BM_OutTextDefault40(benchmark::State& state) { CountedDrawing(text_40).run(state); }
BENCHMARK(BM_OutTextDefault40);

#ifdef TORTEL_HAVE_SDL2_GFX

// The pixels of the surface that are not colour 0.
long set_pixels(const SDL_Surface* surface) {
  long count = 0;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) count += row[x] != 0;
  }
  return count;
}

// Draws with SDL2_gfx into an 8-bit surface with the VGA palette; each round
// counts the pixels that the peer's own first drawing set.
void run_peer(benchmark::State& state, const std::function<void(SDL_Renderer*)>& peer_draw) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
  } else {
    SDL_Color colors[16];
    for (int i = 0; i < 16; ++i)
      colors[i] = {graph::VGA_PALETTE[i].r, graph::VGA_PALETTE[i].g, graph::VGA_PALETTE[i].b, 255};
    SDL_SetPaletteColors(surface->format->palette, colors, 0, 16);
    peer_draw(renderer);
    const long pixels_per_round = set_pixels(surface);
    if (pixels_per_round == 0) {
      state.SkipWithError("SDL2_gfx sets no pixel of this shape on an 8-bit surface");
    } else {
      long pixels = 0;
      for (auto _ : state) {
        peer_draw(renderer);
        benchmark::ClobberMemory();
        pixels += pixels_per_round;
      }
      state.SetItemsProcessed(pixels);
    }
    SDL_DestroyRenderer(renderer);
  }
  SDL_FreeSurface(surface);
}

constexpr Uint32 YELLOW_ABGR = 0xFF55FFFF;

void BM_PeerCircle100(benchmark::State& state) {
  run_peer(state, [](SDL_Renderer* r) { circleColor(r, 320, 240, 100, YELLOW_ABGR); });
}
BENCHMARK(BM_PeerCircle100);

void BM_PeerEllipse85x30(benchmark::State& state) {
  run_peer(state, [](SDL_Renderer* r) { ellipseColor(r, 320, 240, 85, 30, YELLOW_ABGR); });
}
BENCHMARK(BM_PeerEllipse85x30);

void BM_PeerOutTextDefault40(benchmark::State& state) {
  // TEXT_40 views a whole string literal, so its data ends with a NUL.
  run_peer(state, [](SDL_Renderer* r) { stringColor(r, 0, 236, TEXT_40.data(), YELLOW_ABGR); });
}
BENCHMARK(BM_PeerOutTextDefault40);

#endif

}  // namespace
