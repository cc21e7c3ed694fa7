// turtle_geometry.cpp - the turtle's moves worked out on their own.
#include "turtle_geometry.h"

#include <cmath>
#include <cstdint>

namespace test_support {

namespace {

constexpr long double NEAR_HALF = 1e-9L;

bool is_half(long double value) { return std::abs(value - std::floor(value) - 0.5L) < NEAR_HALF; }

// Rounds a component of a move: halves toward zero at the headings where the
// period library's half came out a little small, away from zero elsewhere.
long component(long double value, bool halves_toward_zero) {
  if (halves_toward_zero && is_half(value)) return static_cast<long>(std::trunc(value));
  return rounded(value);
}

}  // namespace

long rounded(long double value) {
  const long double below = std::floor(value);
  if (is_half(value)) return static_cast<long>(value > 0 ? below + 1 : below);
  return std::lround(value);
}

Move move_of(long n, int heading) {
  const int h = (heading % 360 + 360) % 360;
  const bool toward_zero = h == 30 || h == 120 || h == 210 || h == 300;
  // Compass heading h points along (sin h, -cos h) on the screen.
  const long double t = h * 3.141592653589793238462643383279502884L / 180;
  return {component(n * std::sin(t), toward_zero), component(-n * std::cos(t), toward_zero)};
}

int wrapped16(long value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)); }

}  // namespace test_support
