// chapters.h - the chapters of the demonstration, in the order main runs them.
#pragma once

namespace demo {

// Title screen: pentagons, the product and credit panels, a figure-eight dance.
void presentation();
// The turtle and its commands, the precision of forwrd, the obstacle robot.
void robot();
// Three rows of regular polygons at three speeds.
void figures();
// Arcs chained with their construction lines, then a butterfly of circles and arcs.
void cercles();
// The full-turn theorem, a petal, and the petal in a turtle window: six drawn,
// six painted with a stem, then the whole screen as turtle window, cleared.
void theoreme();
// Squares, ellipses and two animations (a wave of ellipses, spirals of circles).
void dessins();
// A binary tree and a flowering plant; leaves the question whether to follow the
// recursion step by step in the Programming pane.
void arbres();
// The tree's procedure run one step a key, with the line about to run and l shown.
void mecanisme();
// The farewell: a panel, then rising arcs and bursts with sounds until a key.
void aurevoir();

}  // namespace demo
