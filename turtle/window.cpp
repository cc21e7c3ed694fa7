// window.cpp - the turtle window (the graphics viewport the turtle draws in, with
// its tenths and its clipping flag), its clearing, and the two solid boxes that
// screens build their panels with.
#include <algorithm>

#include "platform/graph.h"
#include "turtle/arith.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace tortel {

void windturtle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool fence) {
  hideturtle();
  xwintur1 = x1;
  ywintur1 = y1;
  xwintur2 = x2;
  ywintur2 = y2;
  fencetur = fence;
  xi = detail::tenths_of(arith::wrap16(xwintur2 - xwintur1));
  yi = detail::tenths_of(arith::wrap16(ywintur2 - ywintur1));
  graph::setviewport(x1, y1, x2, y2, fence);
  penup();
  origin();
  pendown();
}

void clearscr() {
  turtleoff();
  graph::clearviewport();
  turtleon();
}

namespace detail {

int shadow_dx() { return arith::round_half_away(xscr[1] / 10.0); }
int shadow_dy() { return arith::round_half_away(yscr[1] / 10.0); }

}  // namespace detail

namespace {

// Selects the viewport (x1, y1)-(x2, y2) and fills a width x height bar from its
// top-left corner.
void solid_box(int x1, int y1, int x2, int y2, int width, int height, std::uint8_t color,
               bool clip) {
  graph::setviewport(x1, y1, x2, y2, clip);
  graph::setfillstyle(graph::SOLID_FILL, color);
  graph::bar(0, 0, width, height);
}

}  // namespace

void fillwin(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
             std::uint8_t color, bool clip) {
  solid_box(x1, y1, x2, y2, x2 - x1, y2 - y1, color, clip);
}

// A shadow that would reach past the right or bottom edge of the screen is cut
// at that edge (one wholly off the screen is left out) instead of landing in
// whatever viewport was selected before.
void shadowwin(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::uint8_t color, std::uint8_t shadowcolor, bool clip) {
  const int dx = detail::shadow_dx();
  const int dy = detail::shadow_dy();
  const int right = std::min(x2 + dx, graph::getmaxx());
  const int bottom = std::min(y2 + dy, graph::getmaxy());
  if (x1 + dx <= right && y1 + dy <= bottom) {
    solid_box(x1 + dx, y1 + dy, right, bottom, x2 - x1, y2 - y1, shadowcolor, clip);
  }
  fillwin(x1, y1, x2, y2, color, clip);
}

}  // namespace tortel
