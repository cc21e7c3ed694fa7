// state.cpp - the turtle's public variables and the library's start-up: the
// built-in drivers and fonts registered, graphics opened once to draw the turtle
// images and measure the screen, every variable given its start value, the
// keyboard emptied and graphics closed again.
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/crt.h"
#include "platform/graph.h"
#include "turtle/arith.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace tortel {

namespace detail {

Tenths tenths_of(std::int16_t span) {
  Tenths tenths;
  for (int i = 1; i <= 10; ++i) tenths[i] = arith::tenth(span, i);
  return tenths;
}

}  // namespace detail

namespace {

// The screen measured when graphics could not be opened at start-up.
constexpr std::int16_t FALLBACK_MAXX = graph::SCREEN_WIDTH - 1;
constexpr std::int16_t FALLBACK_MAXY = graph::SCREEN_HEIGHT - 1;

}  // namespace

using detail::tenths_of;

// Start values for a 640 x 480 screen, so that commands are safe even before
// start-up; startup() measures the real screen.
std::int16_t xcor = arith::half(FALLBACK_MAXX);
std::int16_t ycor = arith::half(FALLBACK_MAXY);
std::int16_t heading = 0;
std::uint16_t pause = 0;
bool pen = true;
bool turtle = false;
std::int16_t xwintur1 = 0;
std::int16_t ywintur1 = 0;
std::int16_t xwintur2 = FALLBACK_MAXX;
std::int16_t ywintur2 = FALLBACK_MAXY;
bool fencetur = false;
bool escend = false;
bool escstart = false;
bool esccoord = false;
Tenths xi = tenths_of(FALLBACK_MAXX);
Tenths yi = tenths_of(FALLBACK_MAXY);
Tenths xscr = tenths_of(FALLBACK_MAXX);
Tenths yscr = tenths_of(FALLBACK_MAXY);

namespace detail {
bool turtlesaved = false;
}

namespace {

// Reports a driver or font that could not be registered and ends the program.
[[noreturn]] void graphabort(std::string_view name, int error_code) {
  std::cerr << name << ": " << graph::grapherrormsg(error_code) << std::endl;
  std::exit(1);
}

void register_drivers_and_fonts() {
  struct Driver {
    graph::BuiltinDriver driver;
    std::string_view name;
  };
  constexpr Driver drivers[] = {
      {graph::BuiltinDriver::cga, "CGA"},   {graph::BuiltinDriver::egavga, "EGA/VGA"},
      {graph::BuiltinDriver::herc, "Herc"}, {graph::BuiltinDriver::att, "AT&T"},
      {graph::BuiltinDriver::pc3270, "PC 3270"},
  };
  for (const Driver& d : drivers) {
    const int result = graph::registerbgidriver(d.driver);
    if (result < 0) graphabort(d.name, result);
  }
  struct Font {
    graph::BuiltinFont font;
    std::string_view name;
  };
  constexpr Font fonts[] = {
      {graph::BuiltinFont::gothic, "Gothic"},
      {graph::BuiltinFont::sans_serif, "SansSerif"},
      {graph::BuiltinFont::small, "Small"},
      {graph::BuiltinFont::triplex, "Triplex"},
  };
  for (const Font& f : fonts) {
    const int result = graph::registerbgifont(f.font);
    if (result < 0) graphabort(f.name, result);
  }
}

// Opens graphics by detection; true when they are open. A failure is reported
// on the console with its error code.
bool startgraph() {
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  const int error = graph::graphresult();
  if (error == graph::GR_OK) {
    graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), true);
    return true;
  }
  std::cout << "Erreur n°:" << error << std::endl;
  return false;
}

}  // namespace

void startup() {
  static bool started = false;
  if (started) return;
  started = true;

  register_drivers_and_fonts();
  const bool open = startgraph();
  detail::makesprites();

  // Without graphics the start values are those of a 640 x 480 screen.
  const auto maxx = open ? static_cast<std::int16_t>(graph::getmaxx()) : FALLBACK_MAXX;
  const auto maxy = open ? static_cast<std::int16_t>(graph::getmaxy()) : FALLBACK_MAXY;
  xi = tenths_of(maxx);
  yi = tenths_of(maxy);
  xscr = xi;
  yscr = yi;

  turtle = false;
  escend = escstart = esccoord = false;
  pen = true;
  xcor = arith::half(maxx);
  ycor = arith::half(maxy);
  heading = 0;
  pause = 0;
  xwintur1 = 0;
  ywintur1 = 0;
  xwintur2 = maxx;
  ywintur2 = maxy;

  flushkey();
  if (open) graph::closegraph();
}

void flushkey() { crt::flushkeys(); }

namespace detail {
void wait_pause() { crt::delay(pause); }
}  // namespace detail

}  // namespace tortel
