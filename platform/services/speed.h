// speed.h - the speed model: simulated time charged for drawing, so that
// drawing without delays paces like a VGA PC of the time.
//
// Each drawing call costs a little per call and per pixel written, by kind of
// work. Calibrated on three figures: clearing the whole 640 x 480 screen takes
// about 15 ms, a circle of radius 100 about 5 ms, an ellipse of 85 x 30 about
// 3 ms. `period` charges these costs, `max` charges nothing, a number F divides
// them by F (0.01 to 1000, so that one call never costs more than seconds).
#pragma once

#include <string_view>

#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace services {

class SpeedModel {
 public:
  // Charges the period costs.
  SpeedModel() = default;
  // The factors a number may give: a hundred times slower than period to a
  // thousand times faster.
  static constexpr double MIN_FACTOR = 0.01;
  static constexpr double MAX_FACTOR = 1000.0;

  // "period", "max" or a factor from MIN_FACTOR to MAX_FACTOR; throws
  // std::invalid_argument.
  static SpeedModel parse(std::string_view word);
  // Charges nothing.
  static SpeedModel max();

  // The simulated microseconds of one drawing call.
  double cost_us(graph::Work work, long pixels) const;
  bool charges() const { return divisor_ > 0.0; }

 private:
  double divisor_ = 1.0;  // 0: nothing is charged
};

}  // namespace services
