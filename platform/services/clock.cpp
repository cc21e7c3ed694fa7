// clock.cpp - program time from the backend's time, at a rate, in saturating
// arithmetic.
#include "platform/services/clock.h"

#include <cmath>

namespace services {

namespace {

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

std::int64_t add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? MAX : MIN;
  return sum;
}

std::int64_t subtract(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? MAX : MIN;
  return difference;
}

// A whole number held in a double, clamped to the range of std::int64_t.
std::int64_t clamped(double whole) {
  if (std::isnan(whole)) return 0;
  // 2^63 is exactly representable; every whole double below it converts safely.
  if (whole >= 9223372036854775808.0) return MAX;
  if (whole <= -9223372036854775808.0) return MIN;
  return static_cast<std::int64_t>(whole);
}

}  // namespace

std::int64_t floor_us(double us) { return clamped(std::floor(us)); }

std::int64_t Clock::program_us(std::int64_t backend_us) const {
  if (rate_ == 1.0) return add(base_program_us_, subtract(backend_us, base_backend_us_));
  const double elapsed = static_cast<double>(backend_us) - static_cast<double>(base_backend_us_);
  return add(base_program_us_, clamped(std::round(elapsed * rate_)));
}

std::int64_t Clock::backend_us(std::int64_t program_us) const {
  if (rate_ == 1.0) return add(base_backend_us_, subtract(program_us, base_program_us_));
  if (rate_ <= 0.0) return MAX;
  // Rounded up, so that program time has reached program_us once the backend is there.
  const double ahead = static_cast<double>(program_us) - static_cast<double>(base_program_us_);
  return add(base_backend_us_, clamped(std::ceil(ahead / rate_)));
}

void Clock::set_rate(double rate, std::int64_t backend_us) {
  base_program_us_ = program_us(backend_us);
  base_backend_us_ = backend_us;
  rate_ = rate;
}

}  // namespace services
