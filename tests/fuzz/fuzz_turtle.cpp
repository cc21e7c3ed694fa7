// fuzz_turtle.cpp - libFuzzer target: random sequences of turtle commands with
// extreme arguments, on the headless host (virtual time: pauses cost nothing).
// Besides the sanitizers' checks it asserts the turtle's invariants after
// every command:
// - the heading lies in 0..359;
// - the visibility flag is what the last command says (shown after
//   showturtle, hidden after hideturtle, windturtle and paint);
// - a hidden turtle shown and hidden again leaves the screen as it was, and so
//   does a shown turtle taken off and put back;
// - the screen only holds colours 0..15.
// Panels are left out: they wait for a key, and a headless run without keys ends.
//
// Build and run: make fuzz.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace {

using std::int16_t;

constexpr int16_t INTERESTING[] = {0,   1,    -1,   2,    15,   30,   45,   89,    90,    91,     179,    180,
                                   270, 359,  360,  361,  719,  720,  -359, -360,  -361,  319,    320,    639,
                                   640, 479,  480,  1000, 8191, 8192, 16383, 16384, 32767, -32768, -32767, -16384};

int16_t any16(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.PickValueInArray(INTERESTING);
    case 1: return in.ConsumeIntegralInRange<int16_t>(-50, 700);
    case 2: return in.ConsumeIntegralInRange<int16_t>(-400, 400);
    default: return in.ConsumeIntegral<int16_t>();
  }
}

// Counts that make a command repeat (polygon sides): mostly small, so that one
// input stays fast, sometimes extreme.
int16_t any_count(FuzzedDataProvider& in) {
  return in.ConsumeIntegralInRange(0, 7) == 0 ? any16(in) : in.ConsumeIntegralInRange<int16_t>(-3, 40);
}

std::uint8_t any_colour(FuzzedDataProvider& in) { return in.ConsumeIntegral<std::uint8_t>() % 20; }

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_turtle: %s\n", what);
    std::abort();
  }
}

std::vector<std::uint8_t> pixels() {
  const graph::Framebuffer& fb = *graph::screen();
  return {fb.data(), fb.data() + static_cast<std::size_t>(fb.width()) * fb.height()};
}

void check_screen_colours() {
  for (const std::uint8_t p : pixels()) check(p <= 15, "screen holds a colour above 15");
}

// What a command promises about the state it leaves.
struct Promise {
  int visible = -1;            // 0 hidden, 1 shown, -1 nothing in particular
  bool sets_heading = false;   // it turns or places the turtle: the heading is in range again
  bool writes_heading = false; // it wrote the variable directly, as programs may
};

constexpr Promise SHOWN{1}, HIDDEN{0}, TURNS{-1, true}, HIDES_AND_TURNS{0, true};

Promise one_command(FuzzedDataProvider& in) {
  using namespace tortel;
  switch (in.ConsumeIntegralInRange(0, 33)) {
    case 0: fd(any16(in)); break;
    case 1: bk(any16(in)); break;
    case 2: tr(any16(in)); return TURNS;
    case 3: tl(any16(in)); return TURNS;
    case 4: pu(); break;
    case 5: pd(); break;
    case 6: st(); return SHOWN;
    case 7: ht(); return HIDDEN;
    case 8: toff(); return HIDDEN;
    case 9: ton(); break;
    case 10: spxyh(any16(in), any16(in), any16(in)); return TURNS;
    case 11: org(); return TURNS;
    case 12: paint(any_colour(in), any_colour(in), in.ConsumeIntegral<std::uint8_t>() % 16); return HIDDEN;
    case 13: {
      const int16_t x1 = any16(in), y1 = any16(in), x2 = any16(in), y2 = any16(in);
      windturtle(x1, y1, x2, y2, in.ConsumeBool());
      return HIDES_AND_TURNS;
    }
    case 14: clearscr(); break;
    case 15: {
      const int16_t x1 = any16(in), y1 = any16(in), x2 = any16(in), y2 = any16(in);
      shadowwin(x1, y1, x2, y2, any_colour(in), any_colour(in), in.ConsumeBool());
      break;
    }
    case 16: {
      const int16_t x1 = any16(in), y1 = any16(in), x2 = any16(in), y2 = any16(in);
      fillwin(x1, y1, x2, y2, any_colour(in), in.ConsumeBool());
      break;
    }
    case 17: pr(any_count(in), any16(in), any_colour(in)); break;
    case 18: pl(any_count(in), any16(in), any_colour(in)); break;
    case 19: escs(in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool()); break;
    case 20: arcr(any16(in), any16(in), any_colour(in)); return TURNS;
    case 21: arcl(any16(in), any16(in), any_colour(in)); return TURNS;
    case 22: circler(any16(in), any_colour(in)); break;
    case 23: circlel(any16(in), any_colour(in)); break;
    case 24: ellipsehl(any16(in), any16(in), any16(in), any_colour(in)); break;
    case 25: ellipsehr(any16(in), any16(in), any16(in), any_colour(in)); break;
    case 26: ellipsedl(any16(in), any16(in), any16(in), any_colour(in)); break;
    case 27: ellipsedr(any16(in), any16(in), any16(in), any_colour(in)); break;
    case 28: ellipser(any16(in), any16(in), any16(in), any_colour(in)); break;
    case 29: ellipsel(any16(in), any16(in), any16(in), any_colour(in)); break;
    case 30: graph::setcolor(any_colour(in)); break;
    case 31: tortel::heading = any16(in); return {-1, false, true};
    case 32: {
      // Hidden, shown and hidden again: the screen is as it was.
      if (turtle) break;
      const std::vector<std::uint8_t> before = pixels();
      st();
      ht();
      check(pixels() == before, "show then hide changed the screen");
      break;
    }
    default: {
      // Shown, taken off and put back in its own window: the screen is as it was.
      const graph::ViewPort v = graph::getviewsettings();
      if (!turtle || v.left != xwintur1 || v.top != ywintur1 || v.right != xwintur2 || v.bottom != ywintur2 ||
          v.clip != fencetur) {
        break;
      }
      const std::vector<std::uint8_t> before = pixels();
      toff();
      ton();
      check(pixels() == before, "turtleoff then turtleon changed the screen");
      break;
    }
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::configure({"--headless", "--speed", "max"});
  tortel::startup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  tortel::turtle = false;
  tortel::detail::turtlesaved = false;
  tortel::pause = in.ConsumeBool() ? 0 : in.ConsumeIntegral<std::uint16_t>();
  tortel::pen = true;
  tortel::escs(false, false, false);
  tortel::windturtle(0, 0, static_cast<int16_t>(graph::getmaxx()), static_cast<int16_t>(graph::getmaxy()), false);
  bool heading_written = false;
  for (int commands = 0; commands < 48 && in.remaining_bytes() > 0; ++commands) {
    const Promise promise = one_command(in);
    heading_written = promise.writes_heading || (heading_written && !promise.sets_heading);
    if (!heading_written) check(tortel::heading >= 0 && tortel::heading <= 359, "heading outside 0..359");
    if (promise.visible >= 0) check(tortel::turtle == (promise.visible == 1), "visibility is not what the command says");
  }
  check_screen_colours();
  return 0;
}
