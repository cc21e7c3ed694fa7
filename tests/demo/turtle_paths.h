// turtle_paths.h - the binary tree's branches on the screen, walked by the
// tests' own turtle (each move rounds its own displacement), for tests that
// check the recursive drawings branch by branch.
#pragma once

#include "turtle_walker.h"

#include <cmath>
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
  test_support::Walker turtle(from.x, from.y, heading);
  turtle.forward(n);
  const Point tip = turtle.at();
  branches.push_back({from, tip, turtle.heading(), n});
  tree_branches(tip, heading + 45, l / 2, limit, branches);
  tree_branches(tip, heading - 45, l / 2, limit, branches);
}

}  // namespace demotest
