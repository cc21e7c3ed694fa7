// polygon.cpp - regular polygons walked by the turtle: a side, a turn, as many
// times as there are sides, the turn rounded to whole degrees.
#include "platform/graph.h"
#include "turtle/arith.h"
#include "turtle/tortel.h"

namespace tortel {

namespace {

void walk_polygon(std::int16_t nb_side, std::int16_t side, std::int16_t color,
                  void (*turn)(std::int16_t)) {
  graph::setcolor(color);
  if (nb_side < 1) return;
  const auto angle = static_cast<std::int16_t>(arith::round_half_away(360.0 / nb_side));
  for (int k = 0; k < nb_side; ++k) {
    forwrd(side);
    turn(angle);
  }
}

}  // namespace

void polyright(std::int16_t nb_side, std::int16_t side, std::int16_t color) {
  walk_polygon(nb_side, side, color, turnright);
}
void pr(std::int16_t nb_side, std::int16_t side, std::int16_t color) {
  polyright(nb_side, side, color);
}

void polyleft(std::int16_t nb_side, std::int16_t side, std::int16_t color) {
  walk_polygon(nb_side, side, color, turnleft);
}
void pl(std::int16_t nb_side, std::int16_t side, std::int16_t color) {
  polyleft(nb_side, side, color);
}

}  // namespace tortel
