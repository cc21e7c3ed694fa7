// clock.cpp - virtual and real program time.
#include "platform/services/clock.h"

#include <cmath>

namespace services {

Clock::Clock(bool real) : real_(real), base_real_(Steady::now()) {}

std::int64_t Clock::now_us() const {
  if (!real_) return base_us_;
  const auto elapsed = std::chrono::duration<double, std::micro>(Steady::now() - base_real_).count();
  return base_us_ + std::llround(elapsed * rate_);
}

void Clock::advance(std::int64_t us) {
  if (!real_ && us > 0) base_us_ += us;
}

void Clock::set_rate(double rate) {
  if (!real_) return;
  base_us_ = now_us();
  base_real_ = Steady::now();
  rate_ = rate;
}

std::chrono::microseconds Clock::real_until(std::int64_t deadline_us) const {
  const std::int64_t left = deadline_us - now_us();
  if (left <= 0) return std::chrono::microseconds(0);
  if (rate_ <= 0.0) return std::chrono::hours(1);
  return std::chrono::microseconds(std::llround(static_cast<double>(left) / rate_));
}

}  // namespace services
