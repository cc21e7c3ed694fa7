// turtle_paths.h - where the turtle's moves land on the screen, worked out from
// its arithmetic (each move rounds its own displacement), for tests that check
// recursive drawings branch by branch.
#pragma once

#include "turtle_geometry.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/graph.h"

namespace demotest {

using graph::Point;

// Where the trees grow from, on the screen: 100 steps below the centre of the
// drawing area (1, 18)-(638, 478), whose centre is (Round(637 / 2), Round(460 / 2))
// in the area, halves rounding up.
inline Point tree_base() {
  return {1 + static_cast<int>(std::lround(637 / 2.0)), 18 + static_cast<int>(std::lround(460 / 2.0)) + 100};
}

inline int normal_heading(int heading) { return (heading % 360 + 360) % 360; }

// Where n steps at a heading end: each axis moves by its component of n,
// rounded half away from zero.
inline Point step(Point from, int heading, int n) {
  const test_support::Move move = test_support::move_of(n, heading);
  return {from.x + static_cast<int>(move.dx), from.y + static_cast<int>(move.dy)};
}

struct Branch {
  Point from, to;
  int heading, steps;
};

// The branches of a binary tree from `from` at a heading: one of Round(l) steps,
// carrying trees of l / 2 turned 45 degrees right and left, down to the first
// length below the limit.
inline void tree_branches(Point from, int heading, double l, double limit, std::vector<Branch>& branches) {
  if (l < limit) return;
  const int n = static_cast<int>(std::lround(l));
  const Point tip = step(from, heading, n);
  branches.push_back({from, tip, normal_heading(heading), n});
  tree_branches(tip, heading + 45, l / 2, limit, branches);
  tree_branches(tip, heading - 45, l / 2, limit, branches);
}

}  // namespace demotest
