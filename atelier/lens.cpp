// lens.cpp - the ideal turtle beside the real one, and what the lens tells.
#include "atelier/lens.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

#include "platform/graph.h"
#include "turtle/tortel.h"

namespace atelier {

namespace {

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
int round_int(double value) { return static_cast<int>(std::lround(value)); }

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  // A tiny negative such as -0.001 prints as "-0.00"; the sign is dropped. This covers 2 and 0
  // decimals.
  if (out == "-0.00" || out == "-0") out.erase(0, 1);
  return out;
}

}  // namespace

Vector exact_move(int heading, int steps) {
  // Turns a clockwise heading from the top into the angle cos and sin expect. Heading 90 gives 360
  // degrees, so (steps, 0); heading 0 gives 450, the same as 90, so (0, -steps), upwards.
  const double angle = (450.0 - heading) * std::numbers::pi / 180.0;
  return {steps * std::cos(angle), -steps * std::sin(angle)};
}

void Lens::turn_on(logo::Language language) {
  language_ = language;
  on_ = true;
  restart();
}

void Lens::restart() { ideal_ = {static_cast<double>(tortel::xcor), static_cast<double>(tortel::ycor)}; }

double Lens::drift() const { return std::hypot(tortel::xcor - ideal_.x, tortel::ycor - ideal_.y); }

// Must run ahead of the command: after() measures the rounded move from this position.
void Lens::before(const logo::CommandEvent&) {
  x_before_ = tortel::xcor;
  y_before_ = tortel::ycor;
}

std::optional<std::string> Lens::after(const logo::CommandEvent& event, bool told) {
  const std::string_view name = event.primitive.library;
  const bool forward = name == "forwrd";
  if (!forward && name != "back") {
    // A command that left the turtle in place, such as a turn, keeps the drift gathered so far.
    if (tortel::xcor != x_before_ || tortel::ycor != y_before_) restart();
    return std::nullopt;
  }
  const int steps = static_cast<int>(event.inputs.empty() ? 0 : event.inputs[0]);
  const Vector move = exact_move(tortel::heading, forward ? steps : -steps);
  const Vector from = ideal_;
  ideal_.x += move.x;
  ideal_.y += move.y;
  // The drawing colour is kept and put back, so the light cyan does not leak into the turtle's own
  // lines.
  const int colour = graph::getcolor();
  tortel::toff();
  graph::setcolor(graph::LIGHTCYAN);
  graph::line(round_int(from.x), round_int(from.y), round_int(ideal_.x), round_int(ideal_.y));
  graph::setcolor(colour);
  tortel::ton();
  // Tested after the drawing: an untold move still advances the ideal turtle.
  if (!told) return std::nullopt;
  const bool fr = language_ == logo::Language::fr;
  const double drift = this->drift();
  // French keeps the singular below 2, English for exactly 1: a drift of 1.50 reads "pixel" in
  // French and "pixels" in English.
  const std::string unit = (fr ? drift < 2 : drift == 1) ? " pixel" : " pixels";
  const logo::Primitive& p = event.primitive;
  const char* shown = fr ? (*p.fr_short != '\0' ? p.fr_short : p.fr_long) : (*p.en_short != '\0' ? p.en_short : p.en_long);
  return std::string(shown) + " " + std::to_string(steps) + (fr ? " : exact (" : ": exact (") + fixed(move.x, 2) + ", " + fixed(move.y, 2) +
         (fr ? "), arrondi (" : "), rounded (") + std::to_string(tortel::xcor - x_before_) + ", " +
         std::to_string(tortel::ycor - y_before_) + (fr ? "), écart : " : "), drift: ") + fixed(drift, 2) + unit;
}

}  // namespace atelier
