// clock.cpp - program time from the backend's time, at a rate.
#include "platform/services/clock.h"

#include <cmath>
#include <limits>

namespace services {

std::int64_t Clock::program_us(std::int64_t backend_us) const {
  if (rate_ == 1.0) return base_program_us_ + (backend_us - base_backend_us_);
  return base_program_us_ + std::llround(static_cast<double>(backend_us - base_backend_us_) * rate_);
}

std::int64_t Clock::backend_us(std::int64_t program_us) const {
  if (rate_ == 1.0) return base_backend_us_ + (program_us - base_program_us_);
  if (rate_ <= 0.0) return std::numeric_limits<std::int64_t>::max();
  // Rounded up, so that program time has reached program_us once the backend is there.
  return base_backend_us_ +
         static_cast<std::int64_t>(std::ceil(static_cast<double>(program_us - base_program_us_) / rate_));
}

void Clock::set_rate(double rate, std::int64_t backend_us) {
  base_program_us_ = program_us(backend_us);
  base_backend_us_ = backend_us;
  rate_ = rate;
}

}  // namespace services
