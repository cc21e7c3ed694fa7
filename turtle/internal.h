// internal.h - what the library's modules share and programs do not see: the
// remembered visibility, the turtle image and the wait after a command.
#pragma once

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

}  // namespace tortel::detail
