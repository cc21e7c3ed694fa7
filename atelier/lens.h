// lens.h - the rounding lens: beside the turtle, which adds each move's
// displacement rounded to whole pixels, an ideal turtle adds the exact one. The
// lens draws the ideal path thinly in light cyan over the turtle's, and tells
// after each move the exact displacement, the rounded one and the drift: how
// far the turtle stands from the ideal turtle since the lens was turned on.
//
// Moves (forward and back) add up; turns keep both turtles' headings equal (the
// library's headings are whole degrees). Any other command that moves the
// turtle (a jump, an arc, a new window) puts the ideal turtle where the turtle is.
#pragma once

#include <optional>
#include <string>

#include "lang/logo.h"

namespace atelier {

struct Vector {
  double x = 0.0, y = 0.0;
};

// The exact displacement of `steps` steps forward at a heading in whole degrees
// (0 up, 90 right), in the turtle window's pixels (y downwards).
Vector exact_move(int heading, int steps);

class Lens {
 public:
  bool on() const { return on_; }
  void turn_on(logo::Language language);
  void turn_off() { on_ = false; }
  // The ideal turtle back on the turtle, the drift at zero (a fresh screen).
  void restart();
  double drift() const;

  void before(const logo::CommandEvent& event);
  // After the command: draws the ideal path of a move; the line to tell, when told is set.
  std::optional<std::string> after(const logo::CommandEvent& event, bool told);

 private:
  bool on_ = false;
  logo::Language language_ = logo::Language::en;
  Vector ideal_;               // the ideal turtle, in the window's pixels
  int x_before_ = 0, y_before_ = 0;
};

}  // namespace atelier
