// sprite.cpp - the turtle image: 24 small triangles, one per 15 degrees of
// heading, drawn and captured once at start-up, then put on and taken off the
// screen by exclusive-or so that no background is ever saved.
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

std::array<std::vector<std::uint8_t>, SPRITE_COUNT> sprites;

// An image block of the sprite's size whose pixels are all 0: exclusive-or with
// it leaves the screen as it is.
std::vector<std::uint8_t> blank_sprite() {
  std::vector<std::uint8_t> block(4 + SPRITE_SIZE * SPRITE_SIZE, 0);
  block[0] = SPRITE_SIZE - 1;  // width - 1 and height - 1, little-endian
  block[2] = SPRITE_SIZE - 1;
  return block;
}

}  // namespace

namespace detail {

void makesprites() {
  if (graph::screen() == nullptr) {
    sprites.fill(blank_sprite());
    return;
  }
  const int last = SPRITE_SIZE - 1;
  graph::setviewport(0, 0, last, last, false);
  for (int j = 0; j < SPRITE_COUNT; ++j) {
    graph::clearviewport();
    graph::setcolor(OUTLINE_COLOR);
    graph::setfillstyle(graph::SOLID_FILL, INTERIOR_COLOR);
    const Shape& s = SHAPES[j];
    graph::fillpoly(std::span(s.points.data(), s.count));
    sprites[j].assign(graph::imagesize(0, 0, last, last), 0);
    graph::getimage(0, 0, last, last, sprites[j]);
  }
  graph::clearviewport();
  graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), true);
}

void drawsprite() {
  if (!turtle) return;
  const auto& image = sprites[arith::sprite_index(heading)];
  if (image.empty()) return;  // start-up has not run
  graph::putimage(xcor - SPRITE_HOTSPOT, ycor - SPRITE_HOTSPOT, image, graph::XOR_PUT);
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
