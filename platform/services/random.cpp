// random.cpp - the generator of random.h.
#include "platform/services/random.h"

namespace services {

int Random::below(int n) {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  if (n <= 0) return 0;
  const std::uint64_t high = state_ >> 32;
  return static_cast<int>((high * static_cast<std::uint64_t>(n)) >> 32);
}

}  // namespace services
