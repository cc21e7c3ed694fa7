// test_graph_support.h - a fresh open screen for each test, and pixel maps that
// show a small area of the screen as text, so expected drawings read as pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fresh_screen.h"
#include "picture.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace graph_test {

// Each test draws on a fresh context with VGA graphics open.
class GraphTest : public ::testing::Test {
 protected:
  int pixel(int x, int y) const { return graph::screen()->at(x, y); }

  test_support::FreshScreen fresh_;
};

// Screen pixels x1..x2, y1..y2 as rows of characters: '.' for colour 0, hex
// digits for the others, rows ended by '\n'.
inline std::string pixel_map(int x1, int y1, int x2, int y2) {
  return test_support::pixel_map(test_support::screen(), {x1, y1, x2, y2});
}

// Number of screen pixels of the given colour.
inline long count_color(int color) {
  const test_support::Picture shown = test_support::screen();
  return test_support::count(shown, color, shown.whole());
}

}  // namespace graph_test
