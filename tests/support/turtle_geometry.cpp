// turtle_geometry.cpp - the turtle's moves worked out on their own.
#include "turtle_geometry.h"

#include <cmath>
#include <cstdint>

namespace test_support {

long rounded(long double value) {
  const long double below = std::floor(value);
  if (std::abs(value - below - 0.5L) < 1e-9L) return static_cast<long>(value > 0 ? below + 1 : below);
  return std::lround(value);
}

Move move_of(long n, int heading) {
  // Compass heading h points along (sin h, -cos h) on the screen.
  const long double t = heading * 3.141592653589793238462643383279502884L / 180;
  return {rounded(n * std::sin(t)), rounded(-n * std::cos(t))};
}

int wrapped16(long value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)); }

}  // namespace test_support
