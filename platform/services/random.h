// random.h - the pseudo-random generator behind crt::random and crt::randomize.
//
// A 64-bit linear congruential generator (multiplier 6364136223846793005,
// increment 1442695040888963407, as in Knuth's MMIX); random(n) takes the high
// 32 bits of the new state as a fraction of 2^32 and scales it to 0..n-1. The
// state starts at 0, so a program that never calls randomize repeats.
#pragma once

#include <cstdint>

namespace services {

class Random {
 public:
  void seed(std::uint64_t seed) { state_ = seed; }
  // A number in 0..n-1 (0 when n <= 0).
  int below(int n);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace services
