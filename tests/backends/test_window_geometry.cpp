// Where the window puts the screen's picture: the scale a desktop allows, the
// picture's rectangle for each fit, and the window pixels a change touches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "backends/window_geometry.h"

namespace {

using backend::Fit;
using backend::Rect;
using backend::Size;

constexpr Size VGA{640, 480};

TEST(FittingScale, TheLargestWholeScaleWhoseWindowAndFrameFit) {
  struct Case {
    Size usable, frame;
    int scale;
  };
  // A scale fits when scale times 640 by 480 plus the frame stays within the usable size on both
  // axes. Twice needs 1282 x 985 with the 2 by 25 frame, so that size is the exact limit and one
  // pixel less on either axis gives 1. Without a frame 2560 x 1440 holds 3 times exactly in
  // height; the frame's 25 rows make that 1465 and drop it to 2.
  const Case cases[] = {
      {{1024, 768}, {2, 25}, 1},   {{1920, 1080}, {2, 25}, 2}, {{1920, 1040}, {2, 25}, 2},
      {{2560, 1440}, {0, 0}, 3},   {{2560, 1440}, {2, 25}, 2}, {{3840, 2160}, {2, 25}, 4},
      {{1282, 985}, {2, 25}, 2},   {{1281, 985}, {2, 25}, 1},  {{1282, 984}, {2, 25}, 1},
      {{600, 400}, {0, 0}, 1},  // smaller than the picture: still 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(backend::fitting_scale(VGA, c.usable, c.frame), c.scale)
        << c.usable.width << " x " << c.usable.height << " with a frame of " << c.frame.width << " x " << c.frame.height;
  }
  // The width decides here: 1920 / 720 allows 2, while 1080 / 348 would allow 3.
  EXPECT_EQ(backend::fitting_scale({720, 348}, {1920, 1080}, {0, 0}), 2);
}

TEST(WindowSize, TheScaledPictureButNeverBelow640By480) {
  EXPECT_EQ(backend::window_size(VGA, 3), (Size{1920, 1440}));
  // Each axis has its own minimum: 200 rows are raised to 480 here, while the 600 rows of scale 3
  // stay as they are.
  EXPECT_EQ(backend::window_size({640, 200}, 1), (Size{640, 480}));
  EXPECT_EQ(backend::window_size({640, 200}, 3), (Size{1920, 600}));
  EXPECT_EQ(backend::window_size({720, 348}, 1), (Size{720, 480}));
}

TEST(FitRect, CentredWholeMultiplesOrTheLargest4By3) {
  struct Case {
    Size picture, area;
    Fit fit;
    Rect placed;
  };
  // Odd margins round down: 701 - 640 leaves 61, so x is 30. Aspect takes the side that limits:
  // 768 rows give 768 * 4 / 3 = 1024 columns, and (1366 - 1024) / 2 = 171.
  const Case cases[] = {
      {VGA, {640, 480}, Fit::integer, {0, 0, 640, 480}},
      {VGA, {1366, 768}, Fit::integer, {363, 144, 640, 480}},
      {VGA, {1920, 1080}, Fit::integer, {320, 60, 1280, 960}},
      {VGA, {701, 500}, Fit::integer, {30, 10, 640, 480}},
      {VGA, {1366, 768}, Fit::aspect, {171, 0, 1024, 768}},
      {VGA, {1920, 1080}, Fit::aspect, {240, 0, 1440, 1080}},
      {VGA, {1280, 1024}, Fit::aspect, {0, 32, 1280, 960}},
      {VGA, {1366, 1100}, Fit::aspect, {0, 37, 1366, 1025}},  // 1024.5 rounds up
      {{640, 200}, {1366, 768}, Fit::aspect, {171, 0, 1024, 768}},  // the monitor's shape, not the pixels'
      {{640, 200}, {1920, 1080}, Fit::integer, {0, 240, 1920, 600}},
      // Larger than the window: shrunk, never cropped (309.33 rounds to 309).
      {{720, 348}, {640, 480}, Fit::integer, {0, 85, 640, 309}},
  };
  for (const Case& c : cases) {
    const Rect placed = backend::fit_rect(c.picture, c.area, c.fit);
    EXPECT_EQ(placed, c.placed) << c.picture.width << " x " << c.picture.height << " in " << c.area.width << " x "
                                << c.area.height << (c.fit == Fit::aspect ? " aspect" : " integer") << ": got "
                                << placed.x << ", " << placed.y << ", " << placed.width << " x " << placed.height;
  }
}

// Brute force: a target pixel d, covering [d n / m, (d + 1) n / m) of the
// source, touches the change [from, to) when the two overlap.
bool touches(int d, int from, int to, int n, int m) {
  // The product is exact and a quotient that is whole comes out exact, so pixels that only meet
  // the change at an edge are told apart. From 640 to 1024, pixel 1 covers [0.625, 1.25) and
  // touches source pixels 0 and 1.
  const double start = static_cast<double>(d) * n / m, end = static_cast<double>(d + 1) * n / m;
  return start < to && end > from;
}

TEST(AreaRect, HoldsExactlyThePixelsThatShowSomeOfTheChange) {
  // The fixed seed repeats the same changes on every run, so a failure can be reproduced.
  std::mt19937 random(12);
  const Size pictures[] = {VGA, {640, 200}, {720, 348}};
  const Rect placements[] = {{0, 0, 640, 480}, {171, 0, 1024, 768}, {320, 60, 1280, 960}, {0, 85, 640, 309},
                             {5, 7, 1333, 1000}};
  for (const Size picture : pictures) {
    for (const Rect placed : placements) {
      for (int i = 0; i < 200; ++i) {
        const int x = static_cast<int>(random() % picture.width), y = static_cast<int>(random() % picture.height);
        // Sizes start at 1 and stop at the picture's edge, so a change is never empty or outside:
        // at x = 639 of 640 the width can only be 1.
        const Rect changed{x, y, 1 + static_cast<int>(random() % (picture.width - x)),
                           1 + static_cast<int>(random() % std::min(20, picture.height - y))};
        const Rect area = backend::area_rect(changed, picture, placed);
        // Columns and rows can be checked apart because a rectangle is the product of its two
        // ranges. Walking the full placed width catches both missing and surplus columns.
        for (int d = 0; d < placed.width; ++d) {
          const bool inside = d >= area.x - placed.x && d < area.x - placed.x + area.width;
          ASSERT_EQ(inside, touches(d, changed.x, changed.x + changed.width, picture.width, placed.width))
              << "column " << d << " of " << placed.width << ", change from " << changed.x << " wide " << changed.width;
        }
        for (int d = 0; d < placed.height; ++d) {
          const bool inside = d >= area.y - placed.y && d < area.y - placed.y + area.height;
          ASSERT_EQ(inside, touches(d, changed.y, changed.y + changed.height, picture.height, placed.height))
              << "row " << d << " of " << placed.height;
        }
      }
    }
  }
  // The random changes above are never empty, so that case is checked here.
  EXPECT_TRUE(backend::area_rect({}, VGA, {0, 0, 640, 480}).empty());
}

}  // namespace
