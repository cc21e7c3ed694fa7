// fuzz_graph.cpp - libFuzzer target: random sequences of graphics calls with
// extreme arguments on a fresh context. Besides the sanitizers' checks it
// asserts properties of the service:
// - the screen only ever holds colours 0..15;
// - with clipping on, no call but initgraph and cleardevice changes a pixel
//   outside the viewport;
// - an exclusive-or image put twice restores the screen;
// - a flood fill leaves its seed painted when its pattern is solid;
// - line(a, b) and line(b, a) set the same pixels;
// - every pixel of an arc is a pixel of its circle, every pixel of an elliptic
//   arc one of its whole ellipse;
// - write_png of the screen, whatever its size and content, reads back as the
//   same colour numbers.
//
// Build and run: make fuzz.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "scratch_file.h"
#include "shot.h"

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

std::vector<std::uint8_t> pixels_of(const graph::Framebuffer& fb) {
  return {fb.data(), fb.data() + static_cast<std::size_t>(fb.width()) * fb.height()};
}

// Pixels outside the viewport that differ between before and the screen now.
bool changed_outside(const std::vector<std::uint8_t>& before, const graph::Framebuffer& fb, const graph::ViewPort& v) {
  for (int y = 0; y < fb.height(); ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * fb.width();
    const bool inside_rows = y >= v.top && y <= v.bottom;
    for (int x = 0; x < fb.width(); ++x) {
      if (inside_rows && x >= v.left && x <= v.right) {
        x = v.right;
        continue;
      }
      if (before[row + x] != fb.data()[row + x]) return true;
    }
  }
  return false;
}

// Two scratch screens for drawing the same figure twice and comparing; each
// is cleared and given the same viewport (or the whole screen when the one
// asked for is refused).
struct Scratch {
  graph::Context a, b;
  Scratch() {
    for (graph::Context* c : {&a, &b}) {
      graph::UseContext use(*c);
      graph::set_detected_adapter(graph::VGA);
      int driver = graph::DETECT, mode = 0;
      graph::initgraph(driver, mode, "");
    }
  }
  void prepare(const int (&view)[4], bool clip) {
    for (graph::Context* c : {&a, &b}) {
      graph::UseContext use(*c);
      graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), clip);
      graph::cleardevice();
      graph::setviewport(view[0], view[1], view[2], view[3], clip);
      graph::setcolor(graph::WHITE);
    }
  }
};

const graph::Framebuffer& screen_of(graph::Context& context) {
  graph::UseContext use(context);
  return *graph::screen();
}

Scratch& scratch() {
  static Scratch screens;
  return screens;
}

std::string args(std::initializer_list<int> values) {
  std::string text;
  for (const int v : values) text += (text.empty() ? "(" : ", ") + std::to_string(v);
  return text + ")";
}

// Draws one figure on screen a and another on screen b, then checks b against a:
// the same pixels, or (subset) every pixel lit on a lit on b too, except the
// pixels that draw_a returns (screen coordinates).
template <class DrawA, class DrawB>
void compare_drawings(FuzzedDataProvider& in, DrawA draw_a, DrawB draw_b, bool subset, const char* what,
                      const std::string& call) {
  Scratch& s = scratch();
  const int view[4] = {any_int(in), any_int(in), any_int(in), any_int(in)};
  s.prepare(view, in.ConsumeBool());
  std::vector<graph::Point> exceptions;
  {
    graph::UseContext use(s.a);
    exceptions = draw_a();
  }
  {
    graph::UseContext use(s.b);
    draw_b();
  }
  const graph::Framebuffer& fa = screen_of(s.a);
  const graph::Framebuffer& fb = screen_of(s.b);
  const std::size_t n = static_cast<std::size_t>(fa.width()) * fa.height();
  for (std::size_t i = 0; i < n; ++i) {
    const bool ok = subset ? (fa.data()[i] == 0 || fb.data()[i] != 0) : fa.data()[i] == fb.data()[i];
    const int x = static_cast<int>(i % fa.width()), y = static_cast<int>(i / fa.width());
    const bool excepted =
        std::any_of(exceptions.begin(), exceptions.end(), [&](graph::Point p) { return p.x == x && p.y == y; });
    if (!ok && !excepted) {
      graph::UseContext use(s.a);
      const graph::ViewPort v = graph::getviewsettings();
      std::fprintf(stderr, "fuzz_graph: %s, viewport (%d, %d)-(%d, %d) clip %d: pixel (%d, %d)\n", call.c_str(),
                   v.left, v.top, v.right, v.bottom, v.clip, x, y);
      check(false, what);
    }
  }
}

// The two end points of the last arc, in screen coordinates: an arc always
// draws them, though the rounded point may lie just off its circle's pixels.
std::vector<graph::Point> arc_end_points() {
  const graph::ArcCoords a = graph::getarccoords();
  const graph::ViewPort v = graph::getviewsettings();
  const auto on_screen = [](int origin, int offset) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(origin) + offset, INT_MIN, INT_MAX));
  };
  return {{on_screen(v.left, a.xstart), on_screen(v.top, a.ystart)}, {on_screen(v.left, a.xend), on_screen(v.top, a.yend)}};
}

void line_both_ways(FuzzedDataProvider& in) {
  const int x1 = any_int(in), y1 = any_int(in), x2 = any_int(in), y2 = any_int(in);
  compare_drawings(
      in,
      [&] {
        graph::line(x1, y1, x2, y2);
        return std::vector<graph::Point>{};
      },
      [&] { graph::line(x2, y2, x1, y1); }, false, "line(a, b) and line(b, a) differ", "line" + args({x1, y1, x2, y2}));
}

void arc_on_its_circle(FuzzedDataProvider& in) {
  const int x = any_int(in), y = any_int(in), start = any_int(in), end = any_int(in);
  const int r = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 400) : any_int(in);
  compare_drawings(
      in,
      [&] {
        graph::arc(x, y, start, end, r);
        return arc_end_points();
      },
      [&] { graph::circle(x, y, r); }, true, "an arc pixel is not on its circle", "arc" + args({x, y, start, end, r}));
}

void elliptic_arc_on_its_ellipse(FuzzedDataProvider& in) {
  const int x = any_int(in), y = any_int(in), start = any_int(in), end = any_int(in);
  const int rx = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 400) : any_int(in);
  const int ry = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 400) : any_int(in);
  compare_drawings(
      in,
      [&] {
        graph::ellipse(x, y, start, end, rx, ry);
        return arc_end_points();
      },
      [&] { graph::ellipse(x, y, 0, 360, rx, ry); }, true, "an elliptic arc pixel is not on its ellipse",
      "ellipse" + args({x, y, start, end, rx, ry}));
}

const std::string& png_path() { return fuzz::scratch_file("fuzz_graph", ".png"); }

// The screen, and the last captured block when it is a valid one, written as
// PNG and read back: the same size, the same colour numbers (a block's low
// four bits).
void png_reads_back(const std::vector<std::uint8_t>& block) {
  std::string error;
  if (const graph::Framebuffer* fb = graph::screen()) {
    if (!graph::write_png(png_path(), *fb, &error)) {
      std::fprintf(stderr, "fuzz_graph: %s\n", error.c_str());
      check(false, "write_png of the screen failed");
    }
    const test_support::Shot shot = test_support::Shot::load(png_path());
    check(shot.width() == fb->width() && shot.height() == fb->height(), "PNG size differs from the screen");
    for (int y = 0; y < fb->height(); ++y) {
      for (int x = 0; x < fb->width(); ++x) check(shot.at(x, y) == fb->at(x, y), "PNG pixel differs from the screen");
    }
  }
  if (block.size() < 4) return;
  const int width = (block[0] | block[1] << 8) + 1, height = (block[2] | block[3] << 8) + 1;
  const bool valid = block.size() >= 4 + static_cast<std::size_t>(width) * height;
  check(graph::write_png(png_path(), block, &error) == valid, "write_png of a block: valid is not written");
  if (!valid) return;
  const test_support::Shot shot = test_support::Shot::load(png_path());
  check(shot.width() == width && shot.height() == height, "PNG size differs from the block");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      check(shot.at(x, y) == (block[4 + static_cast<std::size_t>(y) * width + x] & 0x0F), "PNG pixel differs from the block");
    }
  }
}

void xor_twice(FuzzedDataProvider& in, const std::vector<std::uint8_t>& block) {
  const graph::Framebuffer* fb = graph::screen();
  if (!fb || block.empty()) return;
  const int x = any_int(in), y = any_int(in);
  const std::vector<std::uint8_t> before = pixels_of(*fb);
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

// Calls that may change pixels outside a clipping viewport.
constexpr int INITGRAPH = 0, CLEARDEVICE = 4;

void one_call(FuzzedDataProvider& in, std::vector<std::uint8_t>& block, int which) {
  using namespace graph;
  switch (which) {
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
    case 40: line_both_ways(in); break;
    case 41: arc_on_its_circle(in); break;
    case 42: elliptic_arc_on_its_ellipse(in); break;
    case 43: png_reads_back(block); break;
    default: {
      std::vector<std::uint32_t> rgba(in.ConsumeIntegralInRange<std::size_t>(0, 640 * 480));
      if (const Framebuffer* fb = screen()) to_rgba(*fb, rgba);
      break;
    }
  }
}

// One call, checked against the viewport when clipping is on.
void clipped_call(FuzzedDataProvider& in, std::vector<std::uint8_t>& block) {
  const int which = in.ConsumeIntegralInRange(0, 44);
  const graph::Framebuffer* fb = graph::screen();
  const graph::ViewPort view = graph::getviewsettings();
  const bool watch = fb != nullptr && view.clip && which != INITGRAPH && which != CLEARDEVICE;
  std::vector<std::uint8_t> before;
  if (watch) before = pixels_of(*fb);
  one_call(in, block, which);
  if (watch && graph::screen() == fb) check(!changed_outside(before, *fb, view), "drawn outside the viewport");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  graph::Context context;
  graph::UseContext use(context);
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  std::vector<std::uint8_t> block;
  for (int calls = 0; calls < 64 && in.remaining_bytes() > 0; ++calls) clipped_call(in, block);
  check_screen_colours();
  return 0;
}
