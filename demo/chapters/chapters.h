// chapters.h - the chapters of the demonstration, in the order main runs them.
#pragma once

namespace demo {

// Title screen: pentagons, the product and credit panels, a figure-eight dance.
void presentation();
// The turtle and its commands, the precision of forwrd, the obstacle robot.
void robot();
// Three rows of regular polygons at three speeds.
void figures();
// Squares, ellipses and two animations (a wave of ellipses, spirals of circles).
void dessins();

}  // namespace demo
