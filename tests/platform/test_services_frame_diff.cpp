// The changed rectangle of two frames, against the bounding box of the
// differing pixels found one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/services/frame_diff.h"

namespace {

using backend::Rect;

// Reference result found by brute force: it visits every pixel, so its cost doesn't matter but its
// answer is easy to check. Both frames must hold width * height pixels, stored row by row.
Rect bounding_box(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height) {
  // The box starts inside out, so the first differing pixel sets all four edges, and right stays
  // -1 only if no pixel differs.
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (a[y * width + x] == b[y * width + x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Without this return, equal frames would give a rectangle of negative size, -width by -height.
  if (right < 0) return {};
  // The edges are inclusive, hence the + 1: one differing pixel at x = 5 has left = right = 5 and
  // width 1.
  return {left, top, right - left + 1, bottom - top + 1};
}

TEST(ChangedRect, IsTheBoundingBoxOfTheDifferingPixels) {
  // A fixed seed gives the same frames on every run, so a failing trial can be repeated.
  std::mt19937 random(7);
  for (const auto& [width, height] : {std::pair{640, 480}, {13, 5}, {8, 3}, {1, 1}, {720, 348}}) {
    std::vector<std::uint8_t> before(static_cast<std::size_t>(width) * height);
    for (auto& p : before) p = static_cast<std::uint8_t>(random() % 16);
    for (int trial = 0; trial < 60; ++trial) {
      std::vector<std::uint8_t> after = before;
      const int changes = trial % 6;  // 0: the same frame
      for (int i = 0; i < changes; ++i) {
        auto& p = after[random() % after.size()];
        // Adding 1 to 15 modulo 16 always changes the colour: 15 + 1 + 14 = 30 becomes 14. A pixel
        // picked twice may get its old colour back, which is harmless because the expected box is
        // computed from the finished frames.
        p = static_cast<std::uint8_t>((p + 1 + random() % 15) % 16);
      }
      const Rect got = services::changed_rect(before.data(), after.data(), width, height);
      const Rect expected = bounding_box(before, after, width, height);
      ASSERT_EQ(got, expected) << width << " x " << height << ", trial " << trial << ": got " << got.x << ", " << got.y
                               << ", " << got.width << " x " << got.height;
    }
  }
}

TEST(ChangedRect, FindsChangesInTheCornersAndTheLastColumns) {
  const int width = 21, height = 4;  // not a multiple of the eight pixels compared at once
  const std::vector<std::uint8_t> before(width * height, 3);
  // Columns 7 and 8, and 15 and 16, lie on either side of a multiple of eight; column 20 is in the
  // five left over from 21 = 2 * 8 + 5.
  for (const auto& [x, y] : {std::pair{0, 0}, {20, 0}, {0, 3}, {20, 3}, {16, 2}, {15, 1}, {7, 0}, {8, 3}}) {
    std::vector<std::uint8_t> after = before;
    after[y * width + x] = 4;
    EXPECT_EQ(services::changed_rect(before.data(), after.data(), width, height), (Rect{x, y, 1, 1}))
        << x << ", " << y;
  }
}

}  // namespace
