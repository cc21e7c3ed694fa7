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

Step step(std::int16_t n, std::int16_t heading) {
  const Direction d = direction(mathdeg(normangle(heading)));
  return {static_cast<std::int32_t>(round_half_away(n * d.cos)),
          static_cast<std::int32_t>(round_half_away(n * d.sin))};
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
