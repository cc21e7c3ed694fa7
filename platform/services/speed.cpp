// speed.cpp - the costs of drawing on a VGA PC of the time.
#include "platform/services/speed.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace services {

namespace {

struct Cost {
  double per_call_us;
  double per_pixel_us;
};

// Spans write whole bytes of planes (a full clear of 307200 pixels: 15 ms);
// plotted pixels each pay for a read-modify-write and the Bresenham step (a
// circle of radius 100, about 560 pixels: 5 ms; an ellipse of 85 x 30, about
// 340 pixels: 3 ms); images and text lie between.
Cost cost_of(graph::Work work) {
  switch (work) {
    case graph::Work::span: return {20.0, 0.0488};
    case graph::Work::plot: return {100.0, 8.6};
    case graph::Work::blit: return {50.0, 0.5};
    case graph::Work::glyph: return {30.0, 1.5};
  }
  return {0.0, 0.0};
}

}  // namespace

SpeedModel SpeedModel::parse(std::string_view word) {
  if (word == "period") return SpeedModel();
  if (word == "max") return max();
  // A plain decimal number: strtod alone would take spaces, signs and hexadecimal
  // too. (Not std::from_chars: the browser build's C++ library has none for double.)
  const std::string text(word);
  const bool decimal = !text.empty() && text.find_first_not_of("0123456789.eE+-") == std::string::npos &&
                       text.find_first_of("0123456789.") == 0;
  char* end = nullptr;
  const double factor = decimal ? std::strtod(text.c_str(), &end) : 0.0;
  if (!decimal || end != text.c_str() + text.size() || !(factor >= MIN_FACTOR && factor <= MAX_FACTOR)) {
    throw std::invalid_argument("--speed wants period, max or a factor from 0.01 to 1000, not \"" + std::string(word) +
                                "\"");
  }
  SpeedModel model;
  model.divisor_ = factor;
  return model;
}

SpeedModel SpeedModel::max() {
  SpeedModel model;
  model.divisor_ = 0.0;
  return model;
}

double SpeedModel::cost_us(graph::Work work, long pixels) const {
  if (!charges()) return 0.0;
  const Cost cost = cost_of(work);
  return (cost.per_call_us + cost.per_pixel_us * static_cast<double>(pixels)) / divisor_;
}

}  // namespace services
