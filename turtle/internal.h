// internal.h - what the library's modules share and programs do not see: the
// remembered visibility, the turtle image and the wait after a command.
#pragma once

#include <cstdint>

#include "turtle/tortel.h"

namespace tortel::detail {

// The visibility remembered by turtleoff and by the circles and ellipses.
extern bool turtlesaved;

// Draws and captures the 24 turtle images; without open graphics there are no
// images and the turtle is never drawn.
void makesprites();

// Puts the image for the current heading at the turtle by exclusive-or when the
// turtle is shown (drawing it twice restores the screen); otherwise nothing.
void drawsprite();

// Waits pause milliseconds.
void wait_pause();

// The ten tenths Round(span x i / 10), i = 1..10.
Tenths tenths_of(std::int16_t span);

// How far a shadow lies right of and below its box: a tenth of the first screen
// tenth in each direction.
int shadow_dx();
int shadow_dy();

// Draws with the turtle image off, when the pen is down, remembering the
// visibility in turtlesaved as the circles and ellipses do; the image comes
// back if it was shown.
template <class Draw>
void draw_beside_turtle(Draw draw) {
  turtlesaved = turtle;
  hideturtle();
  if (pen) draw();
  if (turtlesaved) showturtle();
}

}  // namespace tortel::detail
