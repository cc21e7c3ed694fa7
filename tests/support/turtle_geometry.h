// turtle_geometry.h - where the turtle's moves take it, worked out on their own
// for tests: the exact cosine and sine of the heading, rounded half away from
// zero, except for the eight headings where one component of n steps is n / 2.
// There the library keeps the period library's results: an odd n rounds that
// half toward zero at headings 30, 120, 210 and 300, away from zero at 60, 150,
// 240 and 330.
#pragma once

namespace test_support {

// Rounds half away from zero. A value this close to a half is that half
// mathematically: cosines and sines of whole degrees are one half exactly or
// stay far from it.
long rounded(long double value);

// The screen displacement of n steps at a compass heading (0 up, 90 right):
// x grows by dx, y (downwards) by dy.
struct Move {
  long dx, dy;
};
Move move_of(long n, int heading);

// A position as a 16-bit variable stores it.
int wrapped16(long value);

}  // namespace test_support
