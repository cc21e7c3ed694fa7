// reference_screen.h - what part of a screen should show, drawn by the graphics
// service on a fresh screen of its own, and the comparison of a shot with it. A
// comparison that fails names the first differing pixel and writes the expected
// picture and a difference picture beside the shot.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "demo_run.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace demotest {

// A black 640 x 480 screen in a graphics context of its own.
class Reference {
 public:
  Reference() {
    graph::UseContext use(context_);
    int driver = graph::DETECT, mode = 0;
    graph::initgraph(driver, mode, "");
    screen_ = graph::screen();
  }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // Runs drawing calls of the graphics service on this screen.
  template <class Drawing>
  Reference& draw(Drawing drawing) {
    graph::UseContext use(context_);
    drawing();
    return *this;
  }
  // A solid box, corners included.
  Reference& box(Rect r, int colour) {
    return draw([&] {
      graph::setfillstyle(graph::SOLID_FILL, colour);
      graph::bar(r.left, r.top, r.right, r.bottom);
    });
  }
  // Text of the default font, size 1, its top-left corner at (x, y) on the screen.
  Reference& text(int x, int y, std::string_view s, int colour) {
    return draw([&] {
      graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
      graph::setcolor(colour);
      graph::outtextxy(x, y, s);
    });
  }
  // The frame's title bar: the title centred at Round(319.5 - 4 x its length)
  // (characters 8 pixels wide), then "(DEMO)", yellow on red.
  Reference& title_bar(std::string_view title) {
    const int x = static_cast<int>(std::lround(639 / 2.0 - 4.0 * static_cast<double>(title.size())));
    return box({1, 1, 638, 16}, red).text(x, 4, title, yellow).text(570, 4, "(DEMO)", yellow);
  }
  int at(int x, int y) const { return screen_->at(x, y); }
  const graph::Framebuffer& frame() const { return *screen_; }

 private:
  graph::Context context_;
  const graph::Framebuffer* screen_ = nullptr;
};

inline bool inside(Rect r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// Whether the shot shows the reference's colours all over the region, outside
// the rectangles left out (where the turtle's image stands, say).
inline testing::AssertionResult matches(const Shot& shot, const Reference& expected, Rect region,
                                        std::initializer_list<Rect> left_out = {}) {
  graph::Framebuffer difference(shot.width(), shot.height());
  long differing = 0;
  int first_x = 0, first_y = 0;
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      bool skipped = false;
      for (const Rect& r : left_out) skipped = skipped || inside(r, x, y);
      if (skipped) continue;
      if (shot.at(x, y) == expected.at(x, y)) {
        if (expected.at(x, y) != 0) difference.at(x, y) = graph::DARKGRAY;
        continue;
      }
      if (differing++ == 0) first_x = x, first_y = y;
      difference.at(x, y) = graph::WHITE;
    }
  }
  if (differing == 0) return testing::AssertionSuccess();
  std::string stem = shot.path();
  if (stem.ends_with(".png")) stem.resize(stem.size() - 4);
  stem += "-" + std::to_string(region.left) + "-" + std::to_string(region.top);
  graph::write_png(stem + "-expected.png", expected.frame());
  graph::write_png(stem + "-difference.png", difference);
  return testing::AssertionFailure() << differing << " pixels differ in (" << region.left << ", " << region.top << ")-("
                                     << region.right << ", " << region.bottom << ") of " << shot.path()
                                     << "; the first at (" << first_x << ", " << first_y << ") is colour "
                                     << shot.at(first_x, first_y) << ", not " << expected.at(first_x, first_y)
                                     << "; see " << stem << "-expected.png and -difference.png";
}

}  // namespace demotest
