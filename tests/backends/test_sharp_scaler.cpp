// Sharp scaling: whole multiples are nearest neighbour; other sizes copy each
// source pixel into whole target pixels and blend only where two meet, each
// blend weighted by the share of the target pixel each source pixel covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "backends/sharp_scaler.h"

namespace {

using backend::Rect;
using backend::SharpScaler;
using backend::Size;

std::vector<std::uint32_t> random_picture(Size size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  for (auto& p : pixels) p = 0xFF000000u | (random() & 0xFFFFFFu);
  return pixels;
}

std::vector<std::uint32_t> scaled(const std::vector<std::uint32_t>& source, Size from, Size to) {
  std::vector<std::uint32_t> target(static_cast<std::size_t>(to.width) * to.height, 0);
  SharpScaler(from, to).scale(source.data(), from.width, target.data(), to.width, {0, 0, to.width, to.height});
  return target;
}

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(SharpScaler, WholeMultiplesAreNearestNeighbour) {
  const Size from{64, 48};
  const auto source = random_picture(from, 1);
  for (int k = 1; k <= 3; ++k) {
    const Size to{from.width * k, from.height * k};
    const auto target = scaled(source, from, to);
    for (int y = 0; y < to.height; ++y)
      for (int x = 0; x < to.width; ++x)
        ASSERT_EQ(target[y * to.width + x], source[(y / k) * from.width + x / k]) << "scale " << k << " at " << x << ", " << y;
  }
}

// The share of source pixel s in target pixel d, n source pixels to m.
double share(int s, int d, int n, int m) {
  const double start = static_cast<double>(d) * n / m, end = static_cast<double>(d + 1) * n / m;
  return std::max(0.0, std::min(end, s + 1.0) - std::max(start, static_cast<double>(s))) / (end - start);
}

// Each target pixel against the area-weighted mean of the source pixels it
// covers, computed directly in floating point; pixels within one source pixel
// must copy it exactly. Returns how many did.
long expect_area_means(const std::vector<std::uint32_t>& source, Size from, Size to) {
  const auto target = scaled(source, from, to);
  long pure = 0;
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      const int sx = x * from.width / to.width, sy = y * from.height / to.height;
      const bool within = share(sx, x, from.width, to.width) == 1.0 && share(sy, y, from.height, to.height) == 1.0;
      const std::uint32_t got = target[y * to.width + x];
      if (within) {
        ++pure;
        EXPECT_EQ(got, source[sy * from.width + sx]) << "at " << x << ", " << y;
        continue;
      }
      for (int shift : {16, 8, 0}) {
        double mean = 0.0;
        for (int j = std::max(0, sy - 2); j <= std::min(from.height - 1, sy + 2); ++j)
          for (int i = std::max(0, sx - 2); i <= std::min(from.width - 1, sx + 2); ++i)
            mean += share(i, x, from.width, to.width) * share(j, y, from.height, to.height) *
                    channel(source[j * from.width + i], shift);
        EXPECT_NEAR(channel(got, shift), mean, 2.0) << "at " << x << ", " << y;
      }
    }
  }
  return pure;
}

TEST(SharpScaler, BetweenMultiplesEachPixelIsTheMeanOfWhatItCovers) {
  // 1.6 times, as 640 x 480 on 1024 x 768: along each axis, of every 8 target
  // pixels 4 lie within one of the 5 source pixels they cover.
  EXPECT_EQ(expect_area_means(random_picture({40, 30}, 2), {40, 30}, {64, 48}), 32 * 24);
  EXPECT_GT(expect_area_means(random_picture({40, 30}, 3), {40, 30}, {90, 67}), 0);
  expect_area_means(random_picture({72, 35}, 4), {72, 35}, {64, 31});  // shrunk: every pixel blends
}

TEST(SharpScaler, EverySourcePixelKeepsItsWidthWithoutBlur) {
  // One white pixel on black, at each place of a row scaled 1.6 times: its
  // light adds up to 1.6 pixels' worth wherever it is (nearest neighbour gives
  // 1 or 2), within the 3 target pixels its span can touch.
  const Size from{40, 1}, to{64, 1};
  for (int s = 0; s < from.width; ++s) {
    std::vector<std::uint32_t> source(40, 0xFF000000u);
    source[s] = 0xFFFFFFFFu;
    const auto target = scaled(source, from, to);
    int light = 0, lit_from = to.width, lit_to = -1;
    for (int x = 0; x < to.width; ++x) {
      const int level = channel(target[x], 8);
      light += level;
      if (level > 0) lit_from = std::min(lit_from, x), lit_to = std::max(lit_to, x);
    }
    EXPECT_NEAR(light, 1.6 * 255, 2.0) << "pixel " << s;
    EXPECT_LE(lit_to - lit_from, 2) << "pixel " << s;
  }
}

TEST(SharpScaler, APartWritesThoseTargetPixelsOnlyAndTheSameAsTheWhole) {
  const Size from{40, 30}, to{64, 48};
  const auto source = random_picture(from, 5);
  const auto whole = scaled(source, from, to);
  const Rect part{7, 9, 20, 11};
  std::vector<std::uint32_t> target(64 * 48, 0x12345678u);
  SharpScaler(from, to).scale(source.data(), from.width, target.data(), to.width, part);
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      const bool inside = x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height;
      ASSERT_EQ(target[y * 64 + x], inside ? whole[y * 64 + x] : 0x12345678u) << x << ", " << y;
    }
  }
}

TEST(SharpScaler, AUniformPictureStaysUniform) {
  // The shares of every target pixel add up to the whole, whatever the sizes.
  for (const Size to : {Size{64, 48}, Size{97, 61}, Size{33, 21}}) {
    const auto target = scaled(std::vector<std::uint32_t>(40 * 30, 0xFFC08040u), {40, 30}, to);
    for (const std::uint32_t p : target) ASSERT_EQ(p, 0xFFC08040u) << to.width << " x " << to.height;
  }
}

}  // namespace
