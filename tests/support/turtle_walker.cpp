// turtle_walker.cpp - the tests' own turtle.
#include "turtle_walker.h"

#include <cmath>
#include <stdexcept>

#include "turtle_geometry.h"

namespace test_support {

namespace {

int compass(int degrees) { return (degrees % 360 + 360) % 360; }

// The cosine and sine of a compass heading's mathematical angle, 450 - h.
struct Unit {
  long double cos, sin;
};
Unit unit(int heading) {
  const long double t = (450 - compass(heading)) * 3.141592653589793238462643383279502884L / 180;
  return {std::cos(t), std::sin(t)};
}

int whole(long double value) { return static_cast<int>(rounded(value)); }

}  // namespace

Walker::Walker(int x, int y, int heading, graph::Point origin)
    : x_(x), y_(y), heading_(compass(heading)), origin_(origin) {}

void Walker::line_from(int x0, int y0) {
  if (drawing_ && pen_) graph::line(x0, y0, x_, y_);
}

void Walker::forward(int n) {
  const int x0 = x_, y0 = y_;
  const Move move = move_of(n, heading_);
  x_ += static_cast<int>(move.dx);
  y_ += static_cast<int>(move.dy);
  line_from(x0, y0);
}

void Walker::turn_right(int degrees) { heading_ = compass(heading_ + degrees); }

void Walker::jump(int x, int y, int heading) {
  const int x0 = x_, y0 = y_;
  x_ = x;
  y_ = y;
  heading_ = compass(heading);
  line_from(x0, y0);
}

void Walker::arc_needs_drawing() const {
  if (!drawing_) throw std::logic_error("the walker's arcs are drawn: call draw() first");
}

// Lands on the far end of the arc the graphics service has just drawn (its
// start for arcr, its end for arcl), adding the construction lines first.
void Walker::land(bool at_start, int heading) {
  const graph::ArcCoords a = graph::getarccoords();
  const graph::Point far = at_start ? graph::Point{a.xstart, a.ystart} : graph::Point{a.xend, a.yend};
  const graph::Point near = at_start ? graph::Point{a.xend, a.yend} : graph::Point{a.xstart, a.ystart};
  if (marks_.end) graph::line(a.x, a.y, far.x, far.y);
  if (marks_.start) graph::line(a.x, a.y, near.x, near.y);
  if (marks_.chord) graph::line(a.xstart, a.ystart, a.xend, a.yend);
  x_ = far.x;
  y_ = far.y;
  jump(x_, y_, heading);
}

// arcr's centre lies radius to the turtle's right and its arc ends at the
// turtle; arcl's lies to the left and its arc starts there.
void Walker::arc(int degrees, int radius, int colour, bool right) {
  arc_needs_drawing();
  pen_ = true;
  graph::setcolor(colour);
  const Unit left = unit(heading_ - 90);
  const int side = right ? -1 : 1;
  const int at_turtle = right ? 540 - heading_ : 360 - heading_;  // seen from the centre
  const int start = right ? at_turtle - degrees : at_turtle;
  graph::arc(whole(x_ + side * radius * left.cos), whole(y_ - side * radius * left.sin), start, start + degrees,
             radius);
  land(right, heading_ - side * degrees);
}

graph::Point Walker::circle_centre(int radius, bool right) const {
  const Unit side = unit(heading_ + (right ? 90 : -90));
  return {whole(x_ + radius * side.cos), whole(y_ - radius * side.sin)};
}

void Walker::circle(int radius, bool right, int colour) {
  if (!drawing_ || !pen_) return;
  graph::setcolor(colour);
  const graph::Point c = circle_centre(radius, right);
  graph::circle(c.x, c.y, radius);
}

}  // namespace test_support
