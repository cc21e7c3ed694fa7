// sdl_sizing.h - the window's size and full screen: the scale it opens at on
// the desktop, Alt+1..4, full screen on and off, and keeping the window on the
// desktop.
//
// The window opens at the largest whole scale of the screen that fits the
// desktop's usable area with its frame (a --scale too large is lowered to it,
// with one warning), never below 640 x 480, and can be resized freely. A window
// the window manager made full screen counts as full screen: the first toggle
// leaves it. Leaving full screen gives back the window as it was before: its
// size, or maximized if it was.
#pragma once

#include <SDL.h>

#include "backends/window_geometry.h"

namespace backend {

class WindowSizing {
 public:
  // The scale a window of the picture opens at: scale, or the largest that
  // fits the desktop without a frame when 0 or too large. invisible: a
  // display without a desktop, where any scale up to the largest fits.
  static int opening_scale(Size picture, int scale, bool invisible);

  // For the window just created at window_size(picture, scale).
  WindowSizing(SDL_Window* window, Size picture, int scale, bool invisible);

  // Once the window is shown and its frame known: lowers the scale until the
  // window fits the desktop with it, and moves it onto the desktop.
  void fit_desktop(Size picture);
  int scale() const { return scale_; }
  // The desktop's usable area, where the window is.
  Size desktop() const;

  // Full screen, ours or made by the window manager.
  bool full_screen() const;
  void toggle_full_screen();
  // Alt+1..4: the window at that scale for a picture of that size, or the
  // largest that fits; gives the scale it got.
  int set_scale(int wanted, Size picture);
  // The window's size changed (by the person or the window manager).
  void size_changed(Size size);

 private:
  SDL_Rect usable_area() const;
  Size frame_size() const;
  void leave_full_screen();
  void resize(int scale, Size picture);
  void keep_on_screen();

  SDL_Window* window_;
  bool invisible_;
  int scale_;
  Size windowed_;  // the window's size out of full screen and unmaximized
  bool maximized_before_full_screen_ = false;
};

}  // namespace backend
