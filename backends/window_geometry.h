// window_geometry.h - where the screen's picture goes in the window, as pure
// functions: the window's scale on a desktop, the picture's place for each fit,
// and the window pixels that a change of the picture touches.
#pragma once

#include "backends/backend.h"

namespace backend {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The smallest window: a picture is never cropped, whatever the window's size.
inline constexpr Size MINIMUM_WINDOW{640, 480};

// The largest whole scale (at least 1) at which a window for the picture, with
// the frame the window manager puts around it, fits the usable area.
int fitting_scale(Size picture, Size usable, Size frame);

// The window's size at a scale: the picture that many times, but not below MINIMUM_WINDOW.
Size window_size(Size picture, int scale);

// Where the picture goes in an area (a window or a screen), centred. integer:
// the largest whole multiple of its size that fits; a picture larger than the
// area shrinks to fit, keeping its proportions. aspect: as large as a 4:3 shape
// allows (the monitor of the time), whatever the picture's proportions.
Rect fit_rect(Size picture, Size area, Fit fit);

// The pixels of the area that show some of the picture's changed rectangle,
// when the picture is scaled into placed (see sharp_scaler.h).
Rect area_rect(Rect changed, Size picture, Rect placed);

}  // namespace backend
