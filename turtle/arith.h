// arith.h - the turtle's position arithmetic: angle reduction and conversion,
// cosines and sines that are exact where they are 0, 1/2 or 1 in size (for arcs
// and circles), the rounding of a move's displacement with the eight half
// headings settled as the period library settled them, the 16-bit wrap of
// positions, the choice of the turtle image and the tenths of a span. Pure
// functions, private to the library, called directly by its tests.
#pragma once

#include <cstdint>

namespace tortel::arith {

// Rounds to the nearest whole number, halves away from zero.
long round_half_away(double value);

// Stores a 32-bit sum in a 16-bit variable: keeps the low 16 bits.
std::int16_t wrap16(std::int32_t value);

// Reduces an angle in degrees to 0..359.
std::int16_t normangle(std::int32_t angle);

// The mathematical angle of heading h (counter-clockwise from the x axis) in
// whole degrees, unreduced: 360 - h + 90.
std::int32_t mathdeg(std::int32_t h);

// The cosine and sine of a whole angle in degrees. Exact where they are 0, +-1/2
// or +-1 (multiples of 30 and 90 degrees), and of the same size at the angles
// that mirror each other across the axes, so that a product with a half always
// rounds away from zero and mirrored figures round alike. Arc and circle centres
// use these; the moves do not (see step).
struct Direction {
  double cos, sin;
};
Direction direction(std::int32_t degrees);

// A move of n steps at a heading: x grows by dx and y shrinks by dy, where
// dx = Round(n cos a) and dy = Round(n sin a) for the mathematical angle a,
// except at the eight headings where one of them is n / 2: there an odd n
// rounds toward zero at 30, 120, 210 and 300 and away from zero at 60, 150, 240
// and 330, for every n.
struct Step {
  std::int32_t dx, dy;
};
Step step(std::int16_t n, std::int16_t heading);

// Number of the turtle image (0..23, one per 15 degrees) shown at a heading;
// headings outside 0..359 are reduced first.
int sprite_index(std::int16_t heading);

// Round(span x i / 10), the product taken in 16 bits as the tables are.
std::int16_t tenth(std::int16_t span, int i);

// Round(span / 2): the centre of a window of that width or height.
std::int16_t half(std::int16_t span);

}  // namespace tortel::arith
