// tone.cpp - the softened square wave of the speaker.
#include "hosts/tone.h"

#include <cmath>
#include <numbers>

namespace hosts {

namespace {
// A one-pole low-pass filter at 3 kHz takes the harshness off the edges.
constexpr double CUTOFF_HZ = 3000.0;
const double SMOOTHING = 1.0 - std::exp(-2.0 * std::numbers::pi * CUTOFF_HZ / SquareWave::SAMPLE_RATE);
}  // namespace

void SquareWave::set_frequency(unsigned hz) {
  on_ = hz > 0;
  step_ = static_cast<double>(hz) / SAMPLE_RATE;
}

double SquareWave::next() {
  double target = 0.0;
  if (on_) {
    target = phase_ < 0.5 ? PEAK : -PEAK;
    phase_ += step_;
    phase_ -= std::floor(phase_);
  }
  level_ += SMOOTHING * (target - level_);
  return level_;
}

}  // namespace hosts
