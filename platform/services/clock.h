// clock.h - program time, in microseconds, read off the backend's clock.
//
// Program time starts at 0 and runs at a rate times the backend's time: 1
// normally, 8 while the fast hotkey is held, 0 while paused, so deadlines in
// program time stay right across rate changes. Whether the backend's time is
// real (a window) or virtual (headless) makes no difference here.
//
// Program time ends at END_US, some 73,000 years in: the services never ask
// for a later deadline, so a program that delays for ever (headless, where
// delays cost nothing) sees time stop there instead of overflowing. The
// conversions saturate at the range of std::int64_t for any input.
#pragma once

#include <cstdint>
#include <limits>

namespace services {

class Clock {
 public:
  static constexpr std::int64_t END_US = std::int64_t{1} << 61;  // a double holds it exactly

  // Program time 0 is backend time start_us.
  explicit Clock(std::int64_t start_us = 0) : base_backend_us_(start_us) {}
  // Program time at backend time backend_us (not before the last rate change).
  std::int64_t program_us(std::int64_t backend_us) const;
  // The backend time at which program time reaches program_us at the present
  // rate: never (INT64_MAX) while paused.
  std::int64_t backend_us(std::int64_t program_us) const;
  // From backend time backend_us on, program time runs at rate times backend time.
  void set_rate(double rate, std::int64_t backend_us);

 private:
  double rate_ = 1.0;
  std::int64_t base_program_us_ = 0;  // program time at base_backend_us_
  std::int64_t base_backend_us_;
};

// The whole microseconds of a real number of them, rounded down and clamped to
// the range of std::int64_t (NaN gives 0).
std::int64_t floor_us(double us);

}  // namespace services
