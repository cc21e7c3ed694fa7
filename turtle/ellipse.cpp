// ellipse.cpp - arcs of axis-parallel ellipses through the turtle, which stands
// at one of the four extreme points; the heading plays no part and the turtle
// neither moves nor turns.
#include "platform/graph.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace tortel {

namespace {

// Draws the ellipse about (cx, cy) from start to end (counter-clockwise), with
// the turtle taken off meanwhile; nothing when the pen is up.
void ellipse_through_turtle(int cx, int cy, int start, int end, std::int16_t xradius,
                            std::int16_t yradius, std::int16_t color) {
  detail::draw_beside_turtle([&] {
    graph::setcolor(color);
    graph::ellipse(cx, cy, start, end, xradius, yradius);
  });
}

}  // namespace

void ellipsehl(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color) {
  ellipse_through_turtle(xcor, ycor - yradius, 270 - arc, 270, xradius, yradius, color);
}

void ellipsehr(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color) {
  ellipse_through_turtle(xcor, ycor - yradius, 270, 270 + arc, xradius, yradius, color);
}

void ellipsedl(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color) {
  ellipse_through_turtle(xcor, ycor + yradius, 90, 90 + arc, xradius, yradius, color);
}

void ellipsedr(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color) {
  ellipse_through_turtle(xcor, ycor + yradius, 90 - arc, 90, xradius, yradius, color);
}

void ellipser(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color) {
  ellipse_through_turtle(xcor + xradius, ycor, 180 - arc, 180, xradius, yradius, color);
}

void ellipsel(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color) {
  ellipse_through_turtle(xcor - xradius, ycor, 0, arc, xradius, yradius, color);
}

}  // namespace tortel
