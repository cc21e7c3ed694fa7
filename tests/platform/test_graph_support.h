// test_graph_support.h - a fresh open screen for each test, and pixel maps that
// show a small area of the screen as text, so expected drawings read as pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace graph_test {

// Each test draws on a fresh context with VGA graphics open.
class GraphTest : public ::testing::Test {
 protected:
  GraphTest() {
    int driver = graph::DETECT, mode = 0;
    graph::initgraph(driver, mode, "");
  }
  int pixel(int x, int y) const { return graph::screen()->at(x, y); }

  graph::Context context_;
  graph::UseContext use_{context_};
};

// Screen pixels x1..x2, y1..y2 as rows of characters: '.' for colour 0, hex
// digits for the others, rows ended by '\n'.
inline std::string pixel_map(int x1, int y1, int x2, int y2) {
  const graph::Framebuffer& fb = *graph::screen();
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int c = fb.at(x, y);
      out += c == 0 ? '.' : "0123456789ABCDEF"[c];
    }
    out += '\n';
  }
  return out;
}

// Number of screen pixels of the given colour.
inline long count_color(int color) {
  const graph::Framebuffer& fb = *graph::screen();
  long n = 0;
  for (int i = 0; i < fb.width() * fb.height(); ++i) n += fb.data()[i] == color;
  return n;
}

}  // namespace graph_test
