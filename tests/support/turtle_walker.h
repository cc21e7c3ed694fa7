// turtle_walker.h - a turtle worked out on its own, for the tests' references:
// whole-pixel position and heading, moves rounded as move_of rounds them (the
// half headings included), and, when asked to draw, the lines, arcs and
// circles the library's commands would draw, made with the graphics service on
// the current context. Arcs and circles put their centres with the exact
// cosines and sines, halves away from zero.
#pragma once

#include "platform/graph.h"

namespace test_support {

class Walker {
 public:
  // At (x, y) of a turtle window whose top-left corner is origin on the
  // screen, with a compass heading (0 up, 90 right), the pen down.
  Walker(int x, int y, int heading, graph::Point origin = {0, 0});

  // Lines, arcs and circles are drawn on the current graphics context from
  // now on (with the viewport the caller has set); before, only the position
  // and heading are followed. Arcs are always drawn (std::logic_error before).
  void draw() { drawing_ = true; }

  int x() const { return x_; }
  int y() const { return y_; }
  int heading() const { return heading_; }
  bool pen() const { return pen_; }
  // The position on the screen.
  graph::Point at() const { return {x_ + origin_.x, y_ + origin_.y}; }

  void forward(int n);
  void back(int n) { forward(-n); }
  void turn_right(int degrees);
  void turn_left(int degrees) { turn_right(-degrees); }
  void pen_up() { pen_ = false; }
  void pen_down() { pen_ = true; }
  // setposxyh: with the pen down, the line from the old position.
  void jump(int x, int y, int heading);

  // endstartcoords: the construction lines the arcs add (all off at first).
  void marks(bool end, bool start, bool chord) { marks_ = {end, start, chord}; }
  // arcr and arcl: the pen goes down, the arc is drawn in the colour and the
  // turtle lands on its far end as the graphics service computed it, turned by
  // the arc; then the construction lines switched on, and the end point
  // plotted again as the library's closing jump does.
  void arc_right(int degrees, int radius, int colour) { arc(degrees, radius, colour, true); }
  void arc_left(int degrees, int radius, int colour) { arc(degrees, radius, colour, false); }
  // The centre of circler's (right) or circlel's circle, in window pixels.
  graph::Point circle_centre(int radius, bool right) const;
  // circler and circlel: drawn only with the pen down.
  void circle(int radius, bool right, int colour);

 private:
  void line_from(int x0, int y0);
  void arc_needs_drawing() const;
  void arc(int degrees, int radius, int colour, bool right);
  void land(bool at_start, int heading);

  struct Marks {
    bool end = false, start = false, chord = false;
  };

  int x_, y_, heading_;
  graph::Point origin_;
  bool pen_ = true;
  bool drawing_ = false;
  Marks marks_;
};

}  // namespace test_support
