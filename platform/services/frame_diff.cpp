// frame_diff.cpp - the changed rectangle of two frames (see frame_diff.h).
//
// Rows are compared whole (memcmp) to find the first and last changed rows;
// only those rows are searched for the leftmost and rightmost changed pixels,
// eight at a time. Comparing is cheaper than tracking every drawing call's
// extent, and it finds exactly what changed: a sprite drawn and taken away
// again in exclusive-or between two frames changes nothing.
#include "platform/services/frame_diff.h"

#include <cstring>

namespace services {

namespace {

using Word = std::uint64_t;
constexpr int WORD = sizeof(Word);

Word word_at(const std::uint8_t* p) {
  Word w;
  std::memcpy(&w, p, WORD);
  return w;
}

// The first column below end at which the rows differ (end when none).
int first_difference(const std::uint8_t* a, const std::uint8_t* b, int end) {
  int x = 0;
  while (x + WORD <= end && word_at(a + x) == word_at(b + x)) x += WORD;
  while (x < end && a[x] == b[x]) ++x;
  return x;
}

// One past the last column from begin on at which the rows differ (begin when none).
int last_difference(const std::uint8_t* a, const std::uint8_t* b, int begin, int width) {
  int x = width;
  while (x - WORD >= begin && word_at(a + x - WORD) == word_at(b + x - WORD)) x -= WORD;
  while (x > begin && a[x - 1] == b[x - 1]) --x;
  return x;
}

}  // namespace

backend::Rect changed_rect(const std::uint8_t* before, const std::uint8_t* after, int width, int height) {
  const auto row = [&](const std::uint8_t* frame, int y) { return frame + static_cast<std::ptrdiff_t>(y) * width; };
  const auto same_row = [&](int y) { return std::memcmp(row(before, y), row(after, y), width) == 0; };
  int top = 0;
  while (top < height && same_row(top)) ++top;
  if (top == height) return {};
  int bottom = height;
  while (same_row(bottom - 1)) --bottom;
  int left = width, right = 0;
  for (int y = top; y < bottom; ++y) {
    // Only the columns outside those known to have changed are searched.
    left = first_difference(row(before, y), row(after, y), left);
    right = last_difference(row(before, y), row(after, y), right, width);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace services
