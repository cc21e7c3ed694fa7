// expected_screen.h - pieces of the demo's screens drawn by the graphics service
// on the current context, for the references that same_picture compares shots
// with: drawn_alone (tests/support/fresh_screen.h) gives each reference a fresh
// black screen of its own.
#pragma once

#include <cmath>
#include <string_view>

#include "demo_run.h"
#include "platform/graph.h"

namespace demotest {

// A solid box, corners included.
inline void draw_box(Rect r, int colour) {
  graph::setfillstyle(graph::SOLID_FILL, colour);
  graph::bar(r.left, r.top, r.right, r.bottom);
}

// Text of the default font, size 1, its top-left corner at (x, y) on the screen.
inline void draw_text(int x, int y, std::string_view s, int colour) {
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  graph::setcolor(colour);
  graph::outtextxy(x, y, s);
}

// The frame's title bar: the title centred at Round(319.5 - 4 x its length)
// (characters 8 pixels wide), then "(DEMO)", yellow on red.
inline void draw_title_bar(std::string_view title) {
  draw_box({1, 1, 638, 16}, red);
  draw_text(static_cast<int>(std::lround(639 / 2.0 - 4.0 * static_cast<double>(title.size()))), 4, title, yellow);
  draw_text(570, 4, "(DEMO)", yellow);
}

}  // namespace demotest
