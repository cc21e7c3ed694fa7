// sprite.cpp - the turtle image: 24 small triangles, one per 15 degrees of
// heading, drawn and captured once at start-up, then put on and taken off the
// screen by exclusive-or so that no background is ever saved.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graph.h"
#include "turtle/arith.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace tortel {

namespace {

constexpr int SPRITE_COUNT = 24;
constexpr int SPRITE_SIZE = 31;  // pixels across; the square (0, 0)-(30, 30)
constexpr int SPRITE_HOTSPOT = 14;  // image pixel that lies on the turtle's position
constexpr int OUTLINE_COLOR = graph::YELLOW;
constexpr int INTERIOR_COLOR = graph::LIGHTBLUE;

// The point of each triangle, then its two rear corners; closed by repeating the
// point. Shape j shows heading j x 15 degrees.
struct Shape {
  std::int16_t count;
  std::array<graph::Point, 4> points;
};
constexpr Shape shape(graph::Point tip, graph::Point rear1, graph::Point rear2) {
  return {4, {tip, rear1, rear2, tip}};
}
constexpr std::array<Shape, SPRITE_COUNT> SHAPES = {
    shape({15, 1}, {10, 15}, {20, 15}),  shape({20, 2}, {10, 13}, {20, 17}),
    shape({23, 4}, {10, 12}, {20, 18}),  shape({26, 5}, {11, 11}, {19, 19}),
    shape({27, 7}, {12, 11}, {18, 19}),  shape({29, 10}, {13, 10}, {17, 20}),
    shape({30, 15}, {15, 9}, {15, 20}),  shape({29, 20}, {17, 10}, {13, 20}),
    shape({27, 23}, {12, 19}, {18, 11}), shape({26, 26}, {11, 19}, {19, 11}),
    shape({23, 27}, {10, 18}, {20, 12}), shape({20, 29}, {10, 17}, {20, 13}),
    shape({15, 30}, {10, 15}, {20, 15}), shape({10, 29}, {10, 13}, {20, 17}),
    shape({7, 27}, {10, 12}, {20, 18}),  shape({5, 26}, {11, 11}, {19, 19}),
    shape({4, 23}, {12, 11}, {18, 19}),  shape({2, 20}, {13, 10}, {17, 20}),
    shape({1, 15}, {15, 9}, {15, 20}),   shape({2, 10}, {17, 10}, {13, 20}),
    shape({4, 7}, {12, 19}, {18, 11}),   shape({5, 5}, {11, 19}, {19, 11}),
    shape({7, 4}, {10, 18}, {20, 12}),   shape({10, 3}, {10, 17}, {20, 13}),
};

// A captured image, cut to the box around its triangle: the pixels outside are
// 0 and exclusive-or with 0 changes nothing, so the cut image puts exactly the
// same pixels on the screen as the whole square, at a fraction of the cost.
struct Sprite {
  int left = 0, top = 0;  // the box's corner in the square
  std::vector<std::uint8_t> block;
};
std::array<Sprite, SPRITE_COUNT> sprites;

// The box around the pixels of the square that are not background.
struct Box {
  int left = SPRITE_SIZE, top = SPRITE_SIZE, right = -1, bottom = -1;
};
Box drawn_box() {
  Box box;
  for (int y = 0; y < SPRITE_SIZE; ++y) {
    for (int x = 0; x < SPRITE_SIZE; ++x) {
      if (graph::getpixel(x, y) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

}  // namespace

namespace detail {

void makesprites() {
  if (!graph::graphopen()) return;  // no images: drawsprite draws nothing
  const int last = SPRITE_SIZE - 1;
  graph::setviewport(0, 0, last, last, false);
  for (int j = 0; j < SPRITE_COUNT; ++j) {
    graph::clearviewport();
    graph::setcolor(OUTLINE_COLOR);
    graph::setfillstyle(graph::SOLID_FILL, INTERIOR_COLOR);
    const Shape& s = SHAPES[j];
    graph::fillpoly(std::span(s.points.data(), s.count));
    const Box box = drawn_box();
    Sprite& sprite = sprites[j];
    sprite.left = box.left;
    sprite.top = box.top;
    sprite.block.assign(graph::imagesize(box.left, box.top, box.right, box.bottom), 0);
    graph::getimage(box.left, box.top, box.right, box.bottom, sprite.block);
  }
  graph::clearviewport();
  graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), true);
}

void drawsprite() {
  if (!turtle) return;
  const Sprite& sprite = sprites[arith::sprite_index(heading)];
  if (sprite.block.empty()) return;  // no images: start-up had no graphics or has not run
  graph::putimage(xcor - SPRITE_HOTSPOT + sprite.left, ycor - SPRITE_HOTSPOT + sprite.top,
                  sprite.block, graph::XOR_PUT);
}

}  // namespace detail

void showturtle() {
  if (turtle) return;
  turtle = true;
  detail::drawsprite();
}
void st() { showturtle(); }

void hideturtle() {
  if (!turtle) return;
  detail::drawsprite();
  turtle = false;
}
void ht() { hideturtle(); }

void turtleoff() {
  detail::turtlesaved = turtle;
  hideturtle();
}
void toff() { turtleoff(); }

void turtleon() {
  graph::setviewport(xwintur1, ywintur1, xwintur2, ywintur2, fencetur);
  if (detail::turtlesaved) showturtle();
}
void ton() { turtleon(); }

}  // namespace tortel
