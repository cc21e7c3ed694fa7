// window_geometry.cpp - scales, fits and touched pixels (see window_geometry.h).
#include "backends/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace backend {

namespace {

// Height over width of the monitors of the time.
constexpr double MONITOR_SHAPE = 3.0 / 4.0;

// The largest size of the shape (height over width) that fits the area.
Size largest_of_shape(double shape, Size area) {
  if (area.height >= area.width * shape) {
    return {area.width, std::max(1, static_cast<int>(std::lround(area.width * shape)))};
  }
  return {std::max(1, static_cast<int>(std::lround(area.height / shape))), area.height};
}

Rect centred(Size size, Size area) {
  return {(area.width - size.width) / 2, (area.height - size.height) / 2, size.width, size.height};
}

// The first target pixel whose span reaches beyond source position at (of n), scaled n -> m.
int first_touching(std::int64_t at, int n, int m) { return static_cast<int>(at * m / n); }
// One past the last target pixel whose span starts before source position at.
int end_touching(std::int64_t at, int n, int m) { return static_cast<int>((at * m + n - 1) / n); }

}  // namespace

int fitting_scale(Size picture, Size usable, Size frame) {
  if (picture.width <= 0 || picture.height <= 0) return 1;
  // Where the minimum window enlarges a scale's window, no smaller window exists either.
  const int across = (usable.width - frame.width) / picture.width;
  const int down = (usable.height - frame.height) / picture.height;
  return std::max(1, std::min(across, down));
}

Size window_size(Size picture, int scale) {
  return {std::max(MINIMUM_WINDOW.width, picture.width * scale),
          std::max(MINIMUM_WINDOW.height, picture.height * scale)};
}

Rect fit_rect(Size picture, Size area, Fit fit) {
  if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) return {};
  if (fit == Fit::aspect) return centred(largest_of_shape(MONITOR_SHAPE, area), area);
  const int scale = std::min(area.width / picture.width, area.height / picture.height);
  if (scale >= 1) return centred({picture.width * scale, picture.height * scale}, area);
  return centred(largest_of_shape(static_cast<double>(picture.height) / picture.width, area), area);
}

Rect area_rect(Rect changed, Size picture, Rect placed) {
  if (changed.empty() || placed.empty()) return {};
  const int left = first_touching(changed.x, picture.width, placed.width);
  const int right = end_touching(std::int64_t{changed.x} + changed.width, picture.width, placed.width);
  const int top = first_touching(changed.y, picture.height, placed.height);
  const int bottom = end_touching(std::int64_t{changed.y} + changed.height, picture.height, placed.height);
  return {placed.x + left, placed.y + top, right - left, bottom - top};
}

}  // namespace backend
