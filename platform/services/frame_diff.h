// frame_diff.h - the part of the screen that changed between two frames of
// indexed pixels, so that only that part is converted, scaled and shown.
#pragma once

#include <cstdint>

#include "backends/backend.h"

namespace services {

// The smallest rectangle that holds every pixel in which the two frames
// (width x height, row by row) differ; empty when they are the same.
backend::Rect changed_rect(const std::uint8_t* before, const std::uint8_t* after, int width, int height);

}  // namespace services
