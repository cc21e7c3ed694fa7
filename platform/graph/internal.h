// internal.h - the graphics context's state and the small helpers that every
// rasterizer shares: the clip rectangle, the open-screen check and the report of
// finished work to the observer. Not part of the public interface.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/graph/screen.h"

namespace graph {

namespace svg {
class Recorder;
}
namespace font {
struct StrokedFont;
}

struct State {
  // Opening and errors.
  int detected_adapter = VGA;
  bool detected_monochrome = false;  // a VGA on a monochrome display
  bool open = false;
  int mode = 0;
  int error = GR_OK;
  std::string failing_registration;
  std::unique_ptr<Framebuffer> screen;  // kept after closegraph as the last screen

  // Viewport in screen pixels.
  ViewPort view{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, true};

  // Colours and styles.
  int color = WHITE;
  int bkcolor = BLACK;
  FillSettings fill{SOLID_FILL, WHITE};
  std::array<std::uint8_t, 8> user_pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  TextSettings text{DEFAULT_FONT, HORIZ_DIR, 1};

  // Current position, relative to the viewport.
  int cp_x = 0;
  int cp_y = 0;

  // The last arc, circle or ellipse.
  ArcCoords arc{};

  // Records the drawing calls for SVG pictures once asked to (svg_record.h).
  std::unique_ptr<svg::Recorder> recorder;
};

// Clamps a wide sum to the int range, so that coordinate arithmetic never overflows.
inline int saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The current context's state.
inline State& state() { return current().state(); }

// A coordinate relative to the viewport, in screen pixels; safe for any int.
inline long long screen_x(const State& s, int x) { return static_cast<long long>(s.view.left) + x; }
inline long long screen_y(const State& s, int y) { return static_cast<long long>(s.view.top) + y; }

// Products of two coordinate differences need more than 64 bits.
using Wide = __int128;
// Floor and ceiling of a / b for b > 0.
inline Wide floor_div(Wide a, Wide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline Wide ceil_div(Wide a, Wide b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// A rectangle in screen pixels, corners included.
struct Rect {
  int x1, y1, x2, y2;
  bool empty() const { return x1 > x2 || y1 > y2; }
};

// Where drawing may land, in screen pixels: the viewport when clipping is on,
// the whole screen always.
inline Rect clip_rect(const State& s) {
  const int w = s.screen ? s.screen->width() : SCREEN_WIDTH;
  const int h = s.screen ? s.screen->height() : SCREEN_HEIGHT;
  Rect r{0, 0, w - 1, h - 1};
  if (s.view.clip) {
    r.x1 = std::max(r.x1, s.view.left);
    r.y1 = std::max(r.y1, s.view.top);
    r.x2 = std::min(r.x2, s.view.right);
    r.y2 = std::min(r.y2, s.view.bottom);
  }
  return r;
}

// True when a screen is open; otherwise records GR_NO_INIT_GRAPH.
inline bool drawable(State& s) {
  if (s.open && s.screen) return true;
  s.error = GR_NO_INIT_GRAPH;
  return false;
}

// Marks the screen changed (when pixels > 0) and tells the observer what the
// call did. Does nothing while graphics are closed.
void report(State& s, Work work, long pixels);
// The same for a call that computed more points than it wrote: the observer is
// told of every point computed.
void report(State& s, Work work, long written, long computed);

// Colour numbers that the screen holds.
inline bool valid_color(int color) { return color >= 0 && color <= 15; }

// True for a colour number; otherwise records GR_ERROR and reports a call that
// drew nothing.
inline bool drawing_color(State& s, int color, Work work) {
  if (valid_color(color)) return true;
  s.error = GR_ERROR;
  report(s, work, 0);
  return false;
}

// Plots the Bresenham line from (x1, y1) to (x2, y2), screen pixels, both ends
// included, keeping exactly the pixels of the unclipped line that fall inside
// clip (which must lie on the frame). Any coordinates are safe. Returns the
// number of pixels written.
long plot_line(Framebuffer& frame, const Rect& clip, long long x1, long long y1, long long x2,
               long long y2, std::uint8_t color);

// Reads the header of an image block; false when the block is shorter than the
// header or than the pixels the header announces.
bool parse_block(std::span<const std::uint8_t> block, int& width, int& height);

// The 8 x 8 bitmap of the current fill pattern (row 0 first, bit 7 leftmost).
const std::array<std::uint8_t, 8>& fill_bits(const State& s);

// The stroked font of a font number; nullptr for the 8 x 8 font.
const font::StrokedFont* stroked_font(int font);
// Pixels per font unit of a stroked font at a text size.
double pixels_per_unit(const font::StrokedFont& f, int size);
// The font units that a glyph moves the pen; bytes without a glyph take the
// room of a space.
int advance(const font::StrokedFont& f, unsigned char c);

// Fills the rectangle, which must lie on the frame, with one colour: a single
// memset when it spans whole rows.
void fill_rect(Framebuffer& frame, const Rect& r, std::uint8_t color);

// Paints screen pixels x1..x2 of row y with the fill style: 1 bits of the
// pattern in the fill colour, 0 bits in the background colour, the pattern
// aligned to screen coordinates. The span must lie on the frame.
void fill_span(State& s, int y, int x1, int x2);

}  // namespace graph
