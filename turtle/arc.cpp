// arc.cpp - arcs that the turtle travels, turning steadily to its right or left
// about a centre at the given radius, with optional construction lines, and the
// circles on which such arcs lie. The arc's end points come from the graphics
// service, so the turtle lands exactly where the arc was drawn.
#include "platform/graph.h"
#include "turtle/arith.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace tortel {

using arith::mathdeg;
using arith::normangle;
using arith::direction;
using arith::round_half_away;

void endstartcoords(bool end, bool start, bool coord) {
  escend = end;
  escstart = start;
  esccoord = coord;
}
void escs(bool end, bool start, bool coord) { endstartcoords(end, start, coord); }

namespace {

// Takes the turtle to the far end of the arc just drawn, facing its new
// heading; plots the point there and waits pause.
void land(int x, int y, std::int32_t new_heading) {
  xcor = arith::wrap16(x);
  ycor = arith::wrap16(y);
  heading = normangle(new_heading);
  setposxyh(xcor, ycor, heading);
  detail::drawsprite();
}

// The three lines from the centre to where the turtle now is, from the centre to
// where it was, and between the two, each when its flag is set.
void construction_lines(const graph::ArcCoords& a, int x_now, int y_now, int x_before,
                        int y_before) {
  if (escend) graph::line(a.x, a.y, x_now, y_now);
  if (escstart) graph::line(a.x, a.y, x_before, y_before);
  if (esccoord) graph::line(a.xstart, a.ystart, a.xend, a.yend);
}

}  // namespace

void arcr(std::int16_t arc, std::int16_t radius, std::int16_t color) {
  pendown();
  detail::drawsprite();
  graph::setcolor(color);
  const arith::Direction left = direction(mathdeg(normangle(heading - 90)));
  const int cx = round_half_away(xcor - radius * left.cos);
  const int cy = round_half_away(ycor + radius * left.sin);
  const std::int32_t end = mathdeg(heading - 90);
  const std::int32_t start = mathdeg(heading - 90 + arc);
  graph::arc(cx, cy, start, end, radius);
  const graph::ArcCoords a = graph::getarccoords();
  construction_lines(a, a.xstart, a.ystart, a.xend, a.yend);
  land(a.xstart, a.ystart, heading + arc);
}

void arcl(std::int16_t arc, std::int16_t radius, std::int16_t color) {
  pendown();
  detail::drawsprite();
  graph::setcolor(color);
  const arith::Direction left = direction(mathdeg(normangle(heading - 90)));
  const int cx = round_half_away(xcor + radius * left.cos);
  const int cy = round_half_away(ycor - radius * left.sin);
  const std::int32_t start = mathdeg(heading + 90);
  const std::int32_t end = mathdeg(heading + 90 - arc);
  graph::arc(cx, cy, start, end, radius);
  const graph::ArcCoords a = graph::getarccoords();
  construction_lines(a, a.xend, a.yend, a.xstart, a.ystart);
  land(a.xend, a.yend, heading + 360 - arc);
}

namespace {

// The circle of radius ray whose centre lies in the direction of heading
// offset (+90 right, -90 left) from the turtle.
void circle_beside(std::int16_t ray, std::int16_t color, int offset) {
  detail::draw_beside_turtle([&] {
    graph::setcolor(color);
    const arith::Direction toward = direction(mathdeg(normangle(heading + offset)));
    const int cx = round_half_away(xcor + ray * toward.cos);
    const int cy = round_half_away(ycor - ray * toward.sin);
    graph::circle(cx, cy, ray);
  });
}

}  // namespace

void circler(std::int16_t ray, std::int16_t color) { circle_beside(ray, color, +90); }
void circlel(std::int16_t ray, std::int16_t color) { circle_beside(ray, color, -90); }

}  // namespace tortel
