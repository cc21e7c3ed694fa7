// arith.cpp - the turtle's position arithmetic (see arith.h).
#include "turtle/arith.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tortel::arith {

long round_half_away(double value) { return std::lround(value); }

std::int16_t wrap16(std::int32_t value) { return static_cast<std::int16_t>(value); }

std::int16_t normangle(std::int32_t angle) {
  std::int32_t reduced = angle % 360;
  if (reduced < 0) reduced += 360;
  return static_cast<std::int16_t>(reduced);
}

std::int32_t mathdeg(std::int32_t h) { return 360 - h + 90; }

Direction direction(std::int32_t degrees) {
  const std::int32_t a = normangle(degrees);
  const std::int32_t rest = a % 90;
  // The first quadrant, from the nearer axis: an angle and its complement get
  // the same two numbers, swapped.
  const std::int32_t from_axis = std::min(rest, 90 - rest);  // 0..45
  double c = 1.0, s = 0.0;
  if (from_axis == 30) {
    c = std::numbers::sqrt3 / 2;
    s = 0.5;
  } else if (from_axis == 45) {
    c = s = std::numbers::sqrt2 / 2;
  } else if (from_axis != 0) {
    const double t = from_axis * std::numbers::pi / 180;
    c = std::cos(t);
    s = std::sin(t);
  }
  if (rest > 45) std::swap(c, s);
  switch (a / 90) {
    case 0: return {c, s};
    case 1: return {-s, c};
    case 2: return {-c, -s};
    default: return {s, -c};
  }
}

namespace {

// Why the moves and the arcs round their halves differently. At the eight
// headings below one component of a move is mathematically n / 2. The period
// library computed that cosine or sine in its 6-byte reals a few units in the
// last place off one half, on a side that depends on the heading, and the
// figures programs drew with it show what that gave: an odd n rounds toward
// zero at four headings and away from zero at the other four (at 330 the value
// was one half exactly, and a true half rounds away from zero). The moves keep
// those results. No such results were ever stated for arc and circle centres,
// so they use the exact values of direction(), which make arcr and arcl mirror
// images; the two must not be merged.
//
// The offset from one half is a fixed few units in the last place relative to
// the value, more than a product's own rounding, so n x value stayed on the
// same side of n / 2 whatever the n: the rule holds for every 16-bit n, not
// only for the small ones the period programs used.
enum class Axis { x, y };
enum class OddHalf { toward_zero, away_from_zero };

struct HalfHeading {
  std::int16_t heading;
  Axis half_axis;  // the component that is n / 2
  int sign;        // its sign for a positive n
  OddHalf odd;
};

constexpr HalfHeading MOVE_HALVES[] = {
    {30, Axis::x, +1, OddHalf::toward_zero},  {60, Axis::y, +1, OddHalf::away_from_zero},
    {120, Axis::y, -1, OddHalf::toward_zero}, {150, Axis::x, +1, OddHalf::away_from_zero},
    {210, Axis::x, -1, OddHalf::toward_zero}, {240, Axis::y, -1, OddHalf::away_from_zero},
    {300, Axis::y, +1, OddHalf::toward_zero}, {330, Axis::x, -1, OddHalf::away_from_zero},
};

// sign x n / 2 in whole steps, an odd n settled as the row says; symmetric in n,
// so that back(n) ends where forwrd(-n) ends.
std::int32_t half_step(std::int16_t n, const HalfHeading& row) {
  const std::int32_t twice = static_cast<std::int32_t>(n) * row.sign;
  const std::int32_t toward_zero = twice / 2;  // integer division truncates
  if (twice % 2 == 0 || row.odd == OddHalf::toward_zero) return toward_zero;
  return toward_zero + (twice > 0 ? 1 : -1);
}

}  // namespace

Step step(std::int16_t n, std::int16_t heading) {
  const std::int16_t h = normangle(heading);
  const Direction d = direction(mathdeg(h));
  Step s{static_cast<std::int32_t>(round_half_away(n * d.cos)),
         static_cast<std::int32_t>(round_half_away(n * d.sin))};
  for (const HalfHeading& row : MOVE_HALVES) {
    if (row.heading == h) (row.half_axis == Axis::x ? s.dx : s.dy) = half_step(n, row);
  }
  return s;
}

int sprite_index(std::int16_t heading) {
  const std::int16_t h = normangle(heading);
  if (h >= 353) return 0;
  return static_cast<int>(round_half_away(h / 15.0));
}

std::int16_t tenth(std::int16_t span, int i) {
  return static_cast<std::int16_t>(round_half_away(wrap16(span * i) / 10.0));
}

std::int16_t half(std::int16_t span) {
  return static_cast<std::int16_t>(round_half_away(span / 2.0));
}

}  // namespace tortel::arith
