// clock.h - the services' clock, in microseconds of program time.
//
// Virtual (headless): starts at 0 and moves only when advanced: delays, drawing
// charges and empty keyboard polls advance it, nothing ever sleeps.
// Real (window): follows the monotonic clock at a rate: 1 normally, 8 while the
// fast hotkey is held, 0 while paused, so deadlines in program time stay right
// across rate changes.
#pragma once

#include <chrono>
#include <cstdint>

namespace services {

class Clock {
 public:
  explicit Clock(bool real = false);
  bool real() const { return real_; }
  std::int64_t now_us() const;
  // Virtual clock only: moves time forward.
  void advance(std::int64_t us);
  // Real clock only: program time runs at rate times real time from now on.
  void set_rate(double rate);
  double rate() const { return rate_; }
  // The real time until program time reaches deadline_us at the present rate
  // (zero when it has; a long time while paused).
  std::chrono::microseconds real_until(std::int64_t deadline_us) const;

 private:
  using Steady = std::chrono::steady_clock;
  bool real_;
  double rate_ = 1.0;
  std::int64_t base_us_ = 0;  // program time at base_real_
  Steady::time_point base_real_;
};

}  // namespace services
