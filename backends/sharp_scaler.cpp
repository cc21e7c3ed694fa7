// sharp_scaler.cpp - sharp scaling by the area each target pixel covers (see sharp_scaler.h).
//
// Along an axis, n source pixels go to m target pixels. Measured in units of
// 1/(n m), target pixel d spans [d n, (d + 1) n) and source pixel s spans
// [s m, (s + 1) m); the share of s in d is their overlap over n. Enlarging by
// the next whole multiple k first and averaging down gives the same shares,
// since every source pixel becomes exactly k enlarged ones. The shares are
// rounded from running totals, so each target pixel's shares add up to WHOLE
// exactly and a target pixel within one source pixel copies it unchanged.
#include "backends/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace backend {

namespace {

std::uint32_t blend(const std::uint32_t* pixels, std::size_t step, const std::uint16_t* shares, int count,
                    int whole) {
  std::uint32_t r = 0, g = 0, b = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i * step];
    r += shares[i] * ((p >> 16) & 0xFF);
    g += shares[i] * ((p >> 8) & 0xFF);
    b += shares[i] * (p & 0xFF);
  }
  const std::uint32_t half = static_cast<std::uint32_t>(whole) / 2;
  return 0xFF000000u | ((r + half) / whole) << 16 | ((g + half) / whole) << 8 | (b + half) / whole;
}

}  // namespace

SharpScaler::SharpScaler(Size source, Size target)
    : source_(source), target_(target), x_(make_axis(source.width, target.width)),
      y_(make_axis(source.height, target.height)) {}

SharpScaler::Axis SharpScaler::make_axis(int n, int m) {
  Axis axis;
  axis.taps.resize(static_cast<std::size_t>(std::max(m, 0)));
  for (int d = 0; d < m; ++d) {
    const std::int64_t start = std::int64_t{d} * n, end = start + n;
    Taps& taps = axis.taps[static_cast<std::size_t>(d)];
    taps.first = static_cast<int>(start / m);
    taps.count = static_cast<int>((end - 1) / m) - taps.first + 1;
    taps.weights_at = static_cast<int>(axis.weights.size());
    std::int64_t covered = 0;
    int given = 0;
    for (int s = taps.first; s < taps.first + taps.count; ++s) {
      covered += std::min(end, std::int64_t{s + 1} * m) - std::max(start, std::int64_t{s} * m);
      const int total = static_cast<int>((covered * WHOLE + n / 2) / n);
      axis.weights.push_back(static_cast<std::uint16_t>(total - given));
      given = total;
    }
    axis.copies = axis.copies && taps.count == 1;
  }
  return axis;
}

void SharpScaler::scale_row(const std::uint32_t* source_row, std::uint32_t* out, int from, int to) const {
  if (x_.copies) {
    for (int x = from; x < to; ++x) out[x - from] = source_row[x_.taps[static_cast<std::size_t>(x)].first];
    return;
  }
  for (int x = from; x < to; ++x) {
    const Taps& t = x_.taps[static_cast<std::size_t>(x)];
    out[x - from] = t.count == 1 ? source_row[t.first]
                                 : blend(source_row + t.first, 1, &x_.weights[static_cast<std::size_t>(t.weights_at)],
                                         t.count, WHOLE);
  }
}

void SharpScaler::scale(const std::uint32_t* source, int source_stride, std::uint32_t* target, int target_stride,
                        Rect part) const {
  const int left = std::max(part.x, 0), right = std::min(part.x + part.width, target_.width);
  const int top = std::max(part.y, 0), bottom = std::min(part.y + part.height, target_.height);
  if (left >= right || top >= bottom) return;
  const auto width = static_cast<std::size_t>(right - left);
  if (source_ == target_) {  // scale 1: each row a plain copy
    for (int y = top; y < bottom; ++y) {
      std::memcpy(target + static_cast<std::ptrdiff_t>(y) * target_stride + left,
                  source + static_cast<std::ptrdiff_t>(y) * source_stride + left, width * sizeof *target);
    }
    return;
  }
  const Taps* previous = nullptr;
  for (int y = top; y < bottom; ++y) {
    const Taps& t = y_.taps[static_cast<std::size_t>(y)];
    std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * target_stride + left;
    if (t.count == 1) {
      if (previous != nullptr && previous->count == 1 && previous->first == t.first) {
        std::memcpy(out, out - target_stride, width * sizeof *out);  // the same source row again
      } else {
        scale_row(source + static_cast<std::ptrdiff_t>(t.first) * source_stride, out, left, right);
      }
    } else {
      rows_.resize(width * static_cast<std::size_t>(t.count));
      for (int i = 0; i < t.count; ++i) {
        scale_row(source + static_cast<std::ptrdiff_t>(t.first + i) * source_stride, &rows_[width * i], left, right);
      }
      const std::uint16_t* shares = &y_.weights[static_cast<std::size_t>(t.weights_at)];
      for (std::size_t x = 0; x < width; ++x) out[x] = blend(&rows_[x], width, shares, t.count, WHOLE);
    }
    previous = &t;
  }
}

}  // namespace backend
