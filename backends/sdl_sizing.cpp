// sdl_sizing.cpp - the window's size and full screen (see sdl_sizing.h).
#include "backends/sdl_sizing.h"

#include <algorithm>

#include "backends/sdl_library.h"

namespace backend {

namespace {

constexpr int MAX_SCALE = 16;  // as --scale allows

// An invisible display has no desktop to fit: benchmarks get the scale they ask for.
SDL_Rect usable_area_of(int display, Size picture, bool invisible) {
  if (invisible) {
    const Size largest = window_size(picture, MAX_SCALE);
    return {0, 0, largest.width, largest.height};
  }
  SDL_Rect area{0, 0, MINIMUM_WINDOW.width, MINIMUM_WINDOW.height};  // when SDL cannot tell
  if (sdl().GetDisplayUsableBounds(display, &area) != 0) sdl().GetDisplayBounds(display, &area);
  return area;
}

}  // namespace

int WindowSizing::opening_scale(Size picture, int scale, bool invisible) {
  const SDL_Rect usable = usable_area_of(0, picture, invisible);
  // The window manager's frame is known only once the window is shown: the
  // scale fits the desktop without it first, then with it (fit_desktop).
  const int fits_bare = fitting_scale(picture, {usable.w, usable.h}, {});
  return scale > 0 ? std::min(scale, fits_bare) : fits_bare;
}

WindowSizing::WindowSizing(SDL_Window* window, Size picture, int scale, bool invisible)
    : window_(window), invisible_(invisible), scale_(scale), windowed_(window_size(picture, scale)) {}

void WindowSizing::fit_desktop(Size picture) {
  const SDL_Rect usable = usable_area();
  const int fits = fitting_scale(picture, {usable.w, usable.h}, frame_size());
  if (scale_ > fits) resize(fits, picture);
  keep_on_screen();
}

SDL_Rect WindowSizing::usable_area() const {
  return usable_area_of(std::max(0, sdl().GetWindowDisplayIndex(window_)), MINIMUM_WINDOW, invisible_);
}

Size WindowSizing::desktop() const {
  const SDL_Rect usable = usable_area();
  return {usable.w, usable.h};
}

Size WindowSizing::frame_size() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (sdl().GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
  return {left + right, top + bottom};
}

bool WindowSizing::full_screen() const {
  if ((sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return true;
  SDL_Rect bounds;
  if (sdl().GetDisplayBounds(std::max(0, sdl().GetWindowDisplayIndex(window_)), &bounds) != 0) return false;
  int width = 0, height = 0;
  sdl().GetWindowSize(window_, &width, &height);
  return width >= bounds.w && height >= bounds.h;
}

void WindowSizing::toggle_full_screen() {
  if (full_screen()) {
    leave_full_screen();
  } else {
    maximized_before_full_screen_ = (sdl().GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    sdl().SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void WindowSizing::leave_full_screen() {
  // A window the window manager made full screen is not full screen to SDL,
  // which asks the window manager to end it only when it thinks it is.
  if ((sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
    sdl().SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  sdl().SetWindowFullscreen(window_, 0);
  if (maximized_before_full_screen_) {
    // The window manager knows the maximized size; the unmaximized one stays for later.
    maximized_before_full_screen_ = false;
    sdl().MaximizeWindow(window_);
    return;
  }
  sdl().SetWindowSize(window_, windowed_.width, windowed_.height);
  keep_on_screen();
}

int WindowSizing::set_scale(int wanted, Size picture) {
  if (full_screen()) {
    maximized_before_full_screen_ = false;
    leave_full_screen();
  }
  if ((sdl().GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) sdl().RestoreWindow(window_);
  const SDL_Rect usable = usable_area();
  resize(std::min(wanted, fitting_scale(picture, {usable.w, usable.h}, frame_size())), picture);
  keep_on_screen();
  return scale_;
}

void WindowSizing::size_changed(Size size) {
  // The size to come back to: neither full screen nor maximized.
  if (full_screen() || (sdl().GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) return;
  windowed_ = size;
}

void WindowSizing::resize(int scale, Size picture) {
  scale_ = scale;
  windowed_ = window_size(picture, scale);
  sdl().SetWindowSize(window_, windowed_.width, windowed_.height);
}

// Moves the window, with its frame, into the usable area where it fits.
void WindowSizing::keep_on_screen() {
  if (full_screen()) return;
  const SDL_Rect usable = usable_area();
  int top = 0, left = 0, bottom = 0, right = 0;
  sdl().GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  int x = 0, y = 0;
  sdl().GetWindowPosition(window_, &x, &y);
  const int to_x = std::max(usable.x + left, std::min(x, usable.x + usable.w - right - windowed_.width));
  const int to_y = std::max(usable.y + top, std::min(y, usable.y + usable.h - bottom - windowed_.height));
  if (to_x != x || to_y != y) sdl().SetWindowPosition(window_, to_x, to_y);
}

}  // namespace backend
