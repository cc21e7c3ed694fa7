// arith.cpp - the turtle's position arithmetic (see arith.h).
#include "turtle/arith.h"

#include <cmath>
#include <numbers>

namespace tortel::arith {

long round_half_away(double value) { return std::lround(value); }

std::int16_t wrap16(std::int32_t value) { return static_cast<std::int16_t>(value); }

std::int16_t normangle(std::int32_t angle) {
  std::int32_t reduced = angle % 360;
  if (reduced < 0) reduced += 360;
  return static_cast<std::int16_t>(reduced);
}

double radangle(std::int16_t h) {
  constexpr double pi = std::numbers::pi;
  return (2 * pi - h * pi / 180) + pi / 2;
}

std::int32_t mathdeg(std::int32_t h) { return 360 - h + 90; }

namespace {

enum class Axis { x, y };

// The headings where cos or sin is exactly +-1/2. The library's original real
// arithmetic computed these a few units in the last place off one half, which
// decides the rounding of every odd n; double precision would land on the other
// side at some of them, so the direction is written down here.
struct HalfHeading {
  std::int16_t heading;
  Axis axis;       // the component that is one half
  int sign;        // its sign
  bool away;       // odd n rounds away from zero (else toward zero)
};

constexpr HalfHeading HALF_HEADINGS[] = {
    {30, Axis::x, +1, false},  {60, Axis::y, +1, true},   {120, Axis::y, -1, false},
    {150, Axis::x, +1, true},  {210, Axis::x, -1, false}, {240, Axis::y, -1, true},
    {300, Axis::y, +1, false}, {330, Axis::x, -1, true},
};

// Round(n x sign / 2) with the direction of odd n fixed.
std::int32_t round_half_of(std::int16_t n, int sign, bool away) {
  const std::int32_t twice = static_cast<std::int32_t>(n) * sign;
  if (twice % 2 == 0 || !away) return twice / 2;  // integer division truncates toward zero
  return (twice + (twice > 0 ? 1 : -1)) / 2;
}

}  // namespace

Step step(std::int16_t n, std::int16_t heading) {
  const std::int16_t h = normangle(heading);
  const double a = radangle(h);
  Step result{static_cast<std::int32_t>(round_half_away(n * std::cos(a))),
              static_cast<std::int32_t>(round_half_away(n * std::sin(a)))};
  for (const HalfHeading& row : HALF_HEADINGS) {
    if (row.heading != h) continue;
    const std::int32_t exact = round_half_of(n, row.sign, row.away);
    (row.axis == Axis::x ? result.dx : result.dy) = exact;
  }
  return result;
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
