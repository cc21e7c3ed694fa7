// documented_random.h - the platform's pseudo-random generator as its
// documentation states it, for tests that work out what a seeded run draws:
// after randomize with --seed N the state is N; each number takes the state
// through a 64-bit linear congruential step (multiplier 6364136223846793005,
// increment 1442695040888963407) and scales its high 32 bits, a fraction of
// 2^32, to 0..n-1.
#pragma once

#include <cstdint>

namespace test_support {

class DocumentedRandom {
 public:
  explicit DocumentedRandom(std::uint64_t seed) : state_(seed) {}
  // Random(n): a number in 0..n-1.
  int below(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>(((state_ >> 32) * static_cast<std::uint64_t>(n)) >> 32);
  }

 private:
  std::uint64_t state_;
};

}  // namespace test_support
