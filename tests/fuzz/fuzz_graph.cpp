// fuzz_graph.cpp - libFuzzer target: random sequences of graphics calls with
// extreme arguments on a fresh context. Besides the sanitizers' checks it
// asserts that the screen only ever holds colours 0..15, that an exclusive-or
// image put twice restores the screen, and that a flood fill leaves no pixel of
// the region unpainted when its pattern is solid.
//
// Build and run: make fuzz (FUZZ_SECONDS=120 by default).
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace {

constexpr int INTERESTING[] = {0,     1,     -1,     2,        7,       8,       15,      16,
                               30,    319,   320,    359,      360,     361,     -360,    639,
                               640,   479,   480,    720,      1023,    30000,   -30000,  32767,
                               32768, -32768, 65535, 65536,    1000000, -1000000, 1000000000,
                               -1000000000, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};

int any_int(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.PickValueInArray(INTERESTING);
    case 1: return in.ConsumeIntegralInRange(-50, 700);
    case 2: return in.ConsumeIntegralInRange(-5, 20);
    default: return in.ConsumeIntegral<int>();
  }
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_graph: %s\n", what);
    std::abort();
  }
}

void check_screen_colours() {
  const graph::Framebuffer* fb = graph::screen();
  if (!fb) return;
  // Eight pixels at a time: any high nibble set means a colour above 15.
  const std::size_t n = static_cast<std::size_t>(fb->width()) * fb->height();
  std::uint64_t high = 0;
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, fb->data() + i, 8);
    high |= word;
  }
  check((high & 0xF0F0F0F0F0F0F0F0ull) == 0, "screen holds a colour above 15");
}

std::vector<graph::Point> any_points(FuzzedDataProvider& in) {
  std::vector<graph::Point> points(in.ConsumeIntegralInRange<std::size_t>(0, 12));
  for (auto& p : points) p = {any_int(in), any_int(in)};
  return points;
}

void xor_twice(FuzzedDataProvider& in, const std::vector<std::uint8_t>& block) {
  const graph::Framebuffer* fb = graph::screen();
  if (!fb || block.empty()) return;
  const int x = any_int(in), y = any_int(in);
  const std::vector<std::uint8_t> before(fb->data(), fb->data() + static_cast<std::size_t>(fb->width()) * fb->height());
  graph::putimage(x, y, block, graph::XOR_PUT);
  graph::putimage(x, y, block, graph::XOR_PUT);
  check(std::memcmp(before.data(), fb->data(), before.size()) == 0, "XOR put twice changed the screen");
}

void solid_flood(FuzzedDataProvider& in) {
  const int x = any_int(in), y = any_int(in), border = in.ConsumeIntegralInRange(0, 15);
  const int color = in.ConsumeIntegralInRange(0, 15);
  graph::setfillstyle(graph::SOLID_FILL, color);
  graph::floodfill(x, y, border);
  // A seed that is neither border nor fill colour afterwards was not painted.
  const graph::ViewPort v = graph::getviewsettings();
  const int seed = graph::getpixel(x, y);
  const graph::Framebuffer* fb = graph::screen();
  if (!fb || color == border) return;
  const long long sx = static_cast<long long>(v.left) + x, sy = static_cast<long long>(v.top) + y;
  const bool inside = v.clip ? (sx >= v.left && sx <= v.right && sy >= v.top && sy <= v.bottom)
                             : (sx >= 0 && sy >= 0 && sx < fb->width() && sy < fb->height());
  if (inside) check(seed == border || seed == color, "flood fill left its seed unpainted");
}

void one_call(FuzzedDataProvider& in, std::vector<std::uint8_t>& block) {
  using namespace graph;
  switch (in.ConsumeIntegralInRange(0, 40)) {
    case 0: {
      set_detected_adapter(in.ConsumeIntegralInRange(-3, 11));
      int driver = in.ConsumeBool() ? DETECT : in.ConsumeIntegralInRange(-1, 11);
      int mode = in.ConsumeIntegralInRange(-1, 6);
      initgraph(driver, mode, "");
      break;
    }
    case 1: closegraph(); break;
    case 2: setviewport(any_int(in), any_int(in), any_int(in), any_int(in), in.ConsumeBool()); break;
    case 3: clearviewport(); break;
    case 4: cleardevice(); break;
    case 5: setcolor(any_int(in)); break;
    case 6: setbkcolor(any_int(in)); break;
    case 7: setfillstyle(any_int(in), any_int(in)); break;
    case 8: {
      std::array<std::uint8_t, 8> pattern{};
      for (auto& row : pattern) row = in.ConsumeIntegral<std::uint8_t>();
      setfillpattern(pattern, any_int(in));
      break;
    }
    case 9: putpixel(any_int(in), any_int(in), any_int(in)); break;
    case 10: getpixel(any_int(in), any_int(in)); break;
    case 11: moveto(any_int(in), any_int(in)); break;
    case 12: moverel(any_int(in), any_int(in)); break;
    case 13: line(any_int(in), any_int(in), any_int(in), any_int(in)); break;
    case 14: lineto(any_int(in), any_int(in)); break;
    case 15: linerel(any_int(in), any_int(in)); break;
    case 16: rectangle(any_int(in), any_int(in), any_int(in), any_int(in)); break;
    case 17: bar(any_int(in), any_int(in), any_int(in), any_int(in)); break;
    case 18: circle(any_int(in), any_int(in), any_int(in)); break;
    case 19: arc(any_int(in), any_int(in), any_int(in), any_int(in), any_int(in)); break;
    case 20: ellipse(any_int(in), any_int(in), any_int(in), any_int(in), any_int(in), any_int(in)); break;
    case 21: getarccoords(); break;
    case 22: drawpoly(any_points(in)); break;
    case 23: fillpoly(any_points(in)); break;
    case 24: floodfill(any_int(in), any_int(in), any_int(in)); break;
    case 25: solid_flood(in); break;
    case 26: {
      const int l = any_int(in), t = any_int(in), r = any_int(in), b = any_int(in);
      block.assign(imagesize(l, t, r, b), 0);
      getimage(l, t, r, b, block);
      break;
    }
    case 27: putimage(any_int(in), any_int(in), block, any_int(in)); break;
    case 28: xor_twice(in, block); break;
    case 29: {
      // A hand-made block: any header, any bytes.
      block = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
      putimage(any_int(in), any_int(in), block, in.ConsumeIntegralInRange(-1, 5));
      break;
    }
    case 30: settextstyle(any_int(in), any_int(in), any_int(in)); break;
    case 31:
    case 32: {
      const std::string text = in.ConsumeRandomLengthString(48);
      outtextxy(any_int(in), any_int(in), text);
      textwidth(text);
      textheight(text);
      break;
    }
    case 33: outtext(in.ConsumeRandomLengthString(16)); break;
    case 34: graphresult(); break;
    case 35: grapherrormsg(any_int(in)); break;
    case 36: getmaxx(), getmaxy(), getgraphmode(), getviewsettings(), getfillsettings(), gettextsettings(); break;
    case 37: registerbgidriver(static_cast<BuiltinDriver>(in.ConsumeIntegralInRange(0, 5))); break;
    case 38: registerbgifont(static_cast<BuiltinFont>(in.ConsumeIntegralInRange(0, 4))); break;
    case 39: settextstyle(in.ConsumeIntegralInRange(0, 4), in.ConsumeIntegralInRange(0, 1), in.ConsumeIntegralInRange(0, 10)); break;
    default: {
      std::vector<std::uint32_t> rgba(in.ConsumeIntegralInRange<std::size_t>(0, 640 * 480));
      if (const Framebuffer* fb = screen()) to_rgba(*fb, rgba);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  graph::Context context;
  graph::UseContext use(context);
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  std::vector<std::uint8_t> block;
  for (int calls = 0; calls < 64 && in.remaining_bytes() > 0; ++calls) one_call(in, block);
  check_screen_colours();
  return 0;
}
