// The speaker's timeline: short beeps keep their place and length inside an
// audio buffer, later changes wait for their buffer, and the wave is softened.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/tone.h"

namespace {

constexpr std::int64_t MS = 1'000'000;
constexpr int RATE = backend::SquareWave::SAMPLE_RATE;

// Indices of the samples louder than half the peak.
std::vector<int> loud(const std::vector<std::int16_t>& samples) {
  std::vector<int> result;
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    if (std::abs(samples[i]) > backend::SquareWave::PEAK * 32767 / 2) result.push_back(i);
  }
  return result;
}

TEST(ToneTimeline, BeepShorterThanABufferKeepsItsPlaceAndLength) {
  backend::ToneTimeline timeline;
  timeline.change(1000, 2 * MS);
  timeline.change(0, 5 * MS);
  std::vector<std::int16_t> buffer(RATE / 100);  // 10 ms
  timeline.render(buffer.data(), static_cast<int>(buffer.size()), 0, 10 * MS, 1.0);
  const std::vector<int> on = loud(buffer);
  ASSERT_FALSE(on.empty());
  EXPECT_NEAR(on.front(), 2 * RATE / 1000, 5);
  EXPECT_NEAR(on.back(), 5 * RATE / 1000, 5);
  EXPECT_GT(on.size(), 100u);  // most of the 3 ms (132 samples) is loud
}

TEST(ToneTimeline, ChangesWaitForTheirTime) {
  backend::ToneTimeline timeline;
  timeline.change(500, 15 * MS);
  std::vector<std::int16_t> buffer(RATE / 100);
  timeline.render(buffer.data(), static_cast<int>(buffer.size()), 0, 10 * MS, 1.0);
  EXPECT_TRUE(loud(buffer).empty());
  timeline.render(buffer.data(), static_cast<int>(buffer.size()), 10 * MS, 20 * MS, 1.0);
  const std::vector<int> on = loud(buffer);
  ASSERT_FALSE(on.empty());
  EXPECT_NEAR(on.front(), 5 * RATE / 1000, 5);
}

TEST(ToneTimeline, GainScalesAndNothingReachesFullScale) {
  backend::ToneTimeline timeline;
  timeline.change(200, 0);
  std::vector<std::int16_t> buffer(RATE / 10);
  timeline.render(buffer.data(), static_cast<int>(buffer.size()), 0, 100 * MS, 0.5);
  int peak = 0;
  for (std::int16_t s : buffer) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_NEAR(peak, backend::SquareWave::PEAK * 0.5 * 32767, 200);
}

}  // namespace
