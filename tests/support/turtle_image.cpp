// turtle_image.cpp - the turtle's images drawn from their shapes.
#include "turtle_image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fresh_screen.h"
#include "platform/graph.h"

namespace test_support {

namespace {

// Point, rear corner, rear corner of image j.
constexpr int SHAPES[24][3][2] = {
    {{15, 1}, {10, 15}, {20, 15}},  {{20, 2}, {10, 13}, {20, 17}},  {{23, 4}, {10, 12}, {20, 18}},
    {{26, 5}, {11, 11}, {19, 19}},  {{27, 7}, {12, 11}, {18, 19}},  {{29, 10}, {13, 10}, {17, 20}},
    {{30, 15}, {15, 9}, {15, 20}},  {{29, 20}, {17, 10}, {13, 20}}, {{27, 23}, {12, 19}, {18, 11}},
    {{26, 26}, {11, 19}, {19, 11}}, {{23, 27}, {10, 18}, {20, 12}}, {{20, 29}, {10, 17}, {20, 13}},
    {{15, 30}, {10, 15}, {20, 15}}, {{10, 29}, {10, 13}, {20, 17}}, {{7, 27}, {10, 12}, {20, 18}},
    {{5, 26}, {11, 11}, {19, 19}},  {{4, 23}, {12, 11}, {18, 19}},  {{2, 20}, {13, 10}, {17, 20}},
    {{1, 15}, {15, 9}, {15, 20}},   {{2, 10}, {17, 10}, {13, 20}},  {{4, 7}, {12, 19}, {18, 11}},
    {{5, 5}, {11, 19}, {19, 11}},   {{7, 4}, {10, 18}, {20, 12}},   {{10, 3}, {10, 17}, {20, 13}},
};
constexpr int SIZE = 31;
// The square is not centred on the turtle: it reaches 14 pixels left of and above the position,
// and 16 right of and below it.
constexpr int HOTSPOT = 14;

Picture draw_turtle_image(int j) {
  const Picture drawn = drawn_alone([j] {
    graph::setcolor(graph::YELLOW);
    graph::setfillstyle(graph::SOLID_FILL, graph::LIGHTBLUE);
    const auto& s = SHAPES[j];
    const graph::Point points[] = {{s[0][0], s[0][1]}, {s[1][0], s[1][1]}, {s[2][0], s[2][1]}, {s[0][0], s[0][1]}};
    graph::fillpoly(points);
  });
  Picture image(SIZE, SIZE, 0, "turtle image " + std::to_string(j));
  // The corners in SHAPES all lie within 1..30, so the screen's top-left 31 x 31 square holds the
  // whole triangle.
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) image.set(x, y, drawn.at(x, y));
  return image;
}

}  // namespace

const Picture& turtle_image(int j) {
  // The first call draws all 24 images; later calls return references into the same array, which
  // stay valid between calls.
  static const std::array<Picture, 24> images = [] {
    std::array<Picture, 24> drawn;
    for (int k = 0; k < 24; ++k) drawn[static_cast<std::size_t>(k)] = draw_turtle_image(k);
    return drawn;
  }();
  // A j outside 0..23 throws std::out_of_range; a negative one becomes a huge index first.
  return images.at(static_cast<std::size_t>(j));
}

int turtle_image_for(int heading) {
  // Whole degrees never tie: 7 / 15.0 rounds to 0, 8 / 15.0 to 1, and 353 / 15.0 to 24, which
  // wraps to 0. The heading must come in already reduced.
  const int j = static_cast<int>(std::lround(heading / 15.0));
  return j == 24 ? 0 : j;
}

void put_turtle(Picture& picture, int j, int x, int y, Rect clip) {
  const Picture& image = turtle_image(j);
  for (int iy = 0; iy < SIZE; ++iy) {
    for (int ix = 0; ix < SIZE; ++ix) {
      const int px = x - HOTSPOT + ix, py = y - HOTSPOT + iy;
      // Both edges of clip count as inside.
      if (px < std::max(clip.left, 0) || px > std::min(clip.right, picture.width() - 1) ||
          py < std::max(clip.top, 0) || py > std::min(clip.bottom, picture.height() - 1))
        continue;
      // Black image pixels are 0 and change nothing; a second identical call restores the picture.
      picture.set(px, py, picture.at(px, py) ^ image.at(ix, iy));
    }
  }
}

}  // namespace test_support
