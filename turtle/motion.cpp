// motion.cpp - the turtle's elementary commands: moves along the heading, turns,
// pen up and down, jumps, and the flood fill around the turtle. Each command that
// moves or turns takes the image off, changes the state and draws, puts the image
// back and waits pause milliseconds.
#include "platform/graph.h"
#include "turtle/arith.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace tortel {

namespace {

// Draws the line from (x0, y0) to the turtle when the pen is down, else moves
// the current position there.
void trace_from(int x0, int y0) {
  if (pen) {
    graph::line(x0, y0, xcor, ycor);
  } else {
    graph::moveto(xcor, ycor);
  }
}

// Moves the turtle by sign x n steps along its heading.
void move(std::int16_t n, int sign) {
  const int x0 = xcor;
  const int y0 = ycor;
  detail::drawsprite();
  const arith::Step s = arith::step(n, heading);
  xcor = arith::wrap16(xcor + sign * s.dx);
  ycor = arith::wrap16(ycor - sign * s.dy);
  trace_from(x0, y0);
  detail::drawsprite();
  detail::wait_pause();
}

void turn(std::int32_t degrees) {
  detail::drawsprite();
  heading = arith::normangle(heading + degrees);
  detail::drawsprite();
  detail::wait_pause();
}

}  // namespace

void forwrd(std::int16_t n) { move(n, +1); }
void fd(std::int16_t n) { forwrd(n); }
void back(std::int16_t n) { move(n, -1); }
void bk(std::int16_t n) { back(n); }

void turnright(std::int16_t n) { turn(n); }
void tr(std::int16_t n) { turnright(n); }
void turnleft(std::int16_t n) { turn(-static_cast<std::int32_t>(n)); }
void tl(std::int16_t n) { turnleft(n); }

void penup() { pen = false; }
void pu() { penup(); }
void pendown() { pen = true; }
void pd() { pendown(); }

void setposxyh(std::int16_t x, std::int16_t y, std::int16_t h) {
  const int x0 = xcor;
  const int y0 = ycor;
  detail::drawsprite();
  xcor = x;
  ycor = y;
  heading = arith::normangle(h);
  trace_from(x0, y0);
  detail::drawsprite();
  detail::wait_pause();
}
void spxyh(std::int16_t x, std::int16_t y, std::int16_t h) { setposxyh(x, y, h); }

void origin() {
  setposxyh(arith::half(arith::wrap16(xwintur2 - xwintur1)),
            arith::half(arith::wrap16(ywintur2 - ywintur1)), 0);
}
void org() { origin(); }

void paint(std::uint8_t color, std::uint8_t border, std::uint8_t pattern) {
  hideturtle();
  graph::setfillstyle(pattern, color);
  graph::floodfill(xcor, ycor, border);
}

}  // namespace tortel
