// sdl_picture.h - what the window shows, on its own surface: a copy of the
// program's screen, dimmed while paused, with the help panel over it when
// asked and a label of news in its top right corner (none of which changes the
// screen itself), scaled sharply to fit the window (window_geometry.h,
// sharp_scaler.h), black around it.
//
// Only what changed is composed, scaled and sent to the display: the frame's
// changed rectangle, or the panel's. The window surface is SDL's framebuffer of
// the window, without a renderer, so no GPU driver is loaded; where the
// SDL_FRAMEBUFFER_ACCELERATION hint puts a renderer behind it, that renderer
// waits for the vertical blank where it can.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "backends/sharp_scaler.h"
#include "backends/window_geometry.h"

namespace backend {

class WindowPicture {
 public:
  // font: the screen's 8 x 8 font for the label (see WindowOptions).
  WindowPicture(SDL_Window* window, Fit fit, Picture help_panel, Picture font);

  // The program's screen changed (only frame.changed is read).
  void frame(const Frame& frame);
  // Graphics closed: a black screen of the last size.
  void text_mode();

  Fit fit() const { return fit_; }
  void set_fit(Fit fit);
  void set_dimmed(bool dimmed);
  bool help_shown() const { return help_shown_; }
  void show_help(bool shown);
  // The label's text (ASCII); empty: no label.
  void set_label(const std::string& text);

  // Shows the window again after the display lost its pixels, or after the window changed size.
  void refresh();

  // The screen's size, and where the window shows it.
  Size size() const { return size_; }
  Rect placed() const { return placed_; }

 private:
  // Composes part of the picture (screen coordinates), scales it into the window and shows it.
  void show(Rect part);
  // Fits the picture into the window anew: clears it and shows all of it.
  void show_all(SDL_Surface* surface);
  // The composed picture of part, with the panel and dimming, from the screen.
  void compose(Rect part);
  // Scales the area (window coordinates, within placed_) of the composed picture onto the surface.
  void draw(SDL_Surface* surface, Rect area);
  Rect help_rect() const;
  Rect label_rect() const;

  SDL_Window* window_;
  Fit fit_;
  Picture help_;
  bool help_shown_ = false;
  Picture font_;
  std::string label_text_;
  Picture label_;  // empty: none
  bool dimmed_ = false;
  Size size_{640, 480};
  std::vector<std::uint32_t> screen_;    // the program's screen as presented
  std::vector<std::uint32_t> composed_;  // the screen as shown: dimmed, the panel over it
  Size surface_size_;                    // the window surface the picture was fitted to
  Rect placed_;
  SharpScaler scaler_;
  std::vector<std::uint32_t> canvas_;  // the scaled picture, for a surface of another pixel format
};

}  // namespace backend
