// tone.cpp - the softened square wave of the speaker.
#include "backends/tone.h"

#include <cmath>
#include <numbers>

namespace backend {

namespace {
// The filter's step toward its input at each sample.
const double SMOOTHING = 1.0 - std::exp(-2.0 * std::numbers::pi * SquareWave::CUTOFF_HZ / SquareWave::SAMPLE_RATE);
}  // namespace

void SquareWave::set_frequency(unsigned hz) {
  on_ = hz > 0;
  step_ = static_cast<double>(hz) / SAMPLE_RATE;
}

double SquareWave::next() {
  double target = 0.0;
  // While off, the phase stands still and the target is 0, so the filter below fades the level out
  // over several samples.
  if (on_) {
    target = phase_ < 0.5 ? PEAK : -PEAK;
    phase_ += step_;
    // Keeps the phase in 0..1 even when a step exceeds a whole period.
    phase_ -= std::floor(phase_);
  }
  level_ += SMOOTHING * (target - level_);
  return level_;
}

void ToneTimeline::change(unsigned hz, std::int64_t at_ns) {
  const std::size_t written = written_.load(std::memory_order_relaxed);
  // The acquire pairs with render()'s final release: a slot is refilled only after the consumer
  // has finished reading it.
  if (written - read_.load(std::memory_order_acquire) >= CAPACITY) return;
  queue_[written % CAPACITY] = {hz, at_ns};
  // Published after the slot is filled, so the consumer never reads a half-written change.
  written_.store(written + 1, std::memory_order_release);
}

void ToneTimeline::render(std::int16_t* out, int count, std::int64_t start_ns, std::int64_t end_ns, double gain) {
  const std::size_t written = written_.load(std::memory_order_acquire);
  std::size_t read = read_.load(std::memory_order_relaxed);
  const double step_ns = count > 0 ? static_cast<double>(end_ns - start_ns) / count : 0.0;
  for (int i = 0; i < count; ++i) {
    const auto at = start_ns + std::llround(step_ns * i);
    // Of several changes due by one sample the last wins; one not yet due waits for a later call,
    // holding back those behind it.
    while (read < written && queue_[read % CAPACITY].at_ns <= at) {
      wave_.set_frequency(queue_[read % CAPACITY].hz);
      ++read;
    }
    out[i] = static_cast<std::int16_t>(std::lround(wave_.next() * gain * 32767.0));
  }
  read_.store(read, std::memory_order_release);
}

}  // namespace backend
