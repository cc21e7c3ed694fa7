// sharp_scaler.h - scales a picture of 32-bit pixels to any size without blur:
// each source pixel becomes whole target pixels, and where two source pixels
// meet at most one target pixel (per row and per column) blends them. That is
// nearest neighbour to the next whole multiple of the size, then averaged down
// to the target size: each target pixel is the mean of the enlarged pixels it
// covers. At a whole multiple it is plain nearest neighbour, and at the same
// size a plain copy of each row.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/backend.h"
#include "backends/window_geometry.h"

namespace backend {

class SharpScaler {
 public:
  SharpScaler() = default;
  SharpScaler(Size source, Size target);
  Size source() const { return source_; }
  Size target() const { return target_; }

  // Writes the target pixels of part (in target coordinates, within the
  // target) from source (row stride in pixels) into target (row stride in pixels).
  void scale(const std::uint32_t* source, int source_stride, std::uint32_t* target, int target_stride,
             Rect part) const;

 private:
  // The source pixels one target pixel covers along an axis, with their shares of WHOLE.
  struct Taps {
    int first = 0;
    int count = 0;
    int weights_at = 0;  // index of the first share in the axis's weights
  };
  struct Axis {
    std::vector<Taps> taps;  // one per target pixel
    std::vector<std::uint16_t> weights;
    bool copies = true;  // every target pixel copies one source pixel (a whole multiple)
  };
  static constexpr int WHOLE = 256;

  static Axis make_axis(int source, int target);
  // The target pixels from..to of one source row, scaled along x.
  void scale_row(const std::uint32_t* source_row, std::uint32_t* out, int from, int to) const;

  Size source_;
  Size target_;
  Axis x_;
  Axis y_;
  mutable std::vector<std::uint32_t> rows_;  // scratch: rows scaled along x, before blending down
};

}  // namespace backend
