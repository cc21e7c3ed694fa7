// chapters.h - the chapters of the demonstration, in the order main runs them.
#pragma once

namespace demo {

// Title screen: pentagons, the product and credit panels, a figure-eight dance.
void presentation();
// The turtle and its commands, the precision of forwrd, the obstacle robot.
void robot();
// Three rows of regular polygons at three speeds.
void figures();
// The farewell: a panel, then rising arcs and bursts with sounds until a key.
void aurevoir();

}  // namespace demo
