// text.cpp - the text style, outtextxy/outtext and the size of a text.
//
// A text is laid out in text space: u along the text from its left edge, v down
// from the top of its cell. Horizontal text puts (u, v) at (x + u, y + v);
// vertical text is turned a quarter turn counter-clockwise and reads upwards,
// its box (x, y)-(x + height - 1, y + width - 1). The default font draws each
// bit of its 8 x 8 glyphs as a size x size block; the stroked fonts draw their
// glyphs' strokes as lines, scaled by size / 4 from their natural size.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/graph/font.h"
#include "platform/graph/internal.h"
#include "platform/graph/svg_record.h"

namespace graph {

const font::StrokedFont* stroked_font(int font) {
  switch (font) {
    case TRIPLEX_FONT: return &font::TRIPLEX;
    case SMALL_FONT: return &font::SMALL;
    case SANS_SERIF_FONT: return &font::SANS_SERIF;
    case GOTHIC_FONT: return &font::GOTHIC;
    default: return nullptr;
  }
}

double pixels_per_unit(const font::StrokedFont& f, int size) { return f.pixels_per_unit * size / 4.0; }

int advance(const font::StrokedFont& f, unsigned char c) {
  const font::StrokeGlyph& g = f.glyphs[c];
  return g.present ? g.advance : f.glyphs[static_cast<unsigned char>(' ')].advance;
}

namespace {

constexpr int MAX_SIZE = 10;

long long text_width(const TextSettings& t, std::string_view text) {
  const font::StrokedFont* f = stroked_font(t.font);
  if (!f) return static_cast<long long>(text.size()) * 8 * t.size;
  long long units = 0;
  for (const char c : text) units += advance(*f, static_cast<unsigned char>(c));
  return std::llround(static_cast<double>(units) * pixels_per_unit(*f, t.size));
}

long long text_height(const TextSettings& t) {
  const font::StrokedFont* f = stroked_font(t.font);
  if (!f) return 8LL * t.size;
  return std::llround(f->height * pixels_per_unit(*f, t.size)) + 1;
}

// The 8-byte mask of each row of 8 bits, the leftmost bit first in memory.
constexpr std::array<std::uint64_t, 256> ROW_MASKS = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> bytes{};
    for (int col = 0; col < 8; ++col) bytes[col] = (bits & (0x80 >> col)) ? 0xFF : 0x00;
    // The compiler's own bit cast: the browser build's C++ library has no std::bit_cast.
    masks[bits] = __builtin_bit_cast(std::uint64_t, bytes);
  }
  return masks;
}();

// Places text-space points on the screen and sets them, clipped.
class TextPainter {
 public:
  TextPainter(State& s, int x, int y, long long width)
      : frame_(*s.screen), clip_(clip_rect(s)), x_(screen_x(s, x)), y_(screen_y(s, y)), width_(width), vertical_(s.text.direction == VERT_DIR),
        color_(static_cast<std::uint8_t>(s.color)) {}

  long written() const { return written_; }

  // The w x h rectangle with its top-left corner at (u, v).
  void rect(long long u, long long v, long long w, long long h) {
    Rect r = vertical_ ? Rect{saturate(x_ + v), saturate(y_ + width_ - u - w), saturate(x_ + v + h - 1),
                              saturate(y_ + width_ - 1 - u)}
                       : Rect{saturate(x_ + u), saturate(y_ + v), saturate(x_ + u + w - 1),
                              saturate(y_ + v + h - 1)};
    r = {std::max(r.x1, clip_.x1), std::max(r.y1, clip_.y1), std::min(r.x2, clip_.x2), std::min(r.y2, clip_.y2)};
    if (r.empty()) return;
    for (int py = r.y1; py <= r.y2; ++py) std::fill_n(&frame_.at(r.x1, py), r.x2 - r.x1 + 1, color_);
    written_ += static_cast<long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
  }

  // Whether the cell u1..u2 x v1..v2 of horizontal text lies wholly inside the clip.
  bool holds(long long u1, long long v1, long long u2, long long v2) const {
    return !vertical_ && x_ + u1 >= clip_.x1 && x_ + u2 <= clip_.x2 && y_ + v1 >= clip_.y1 && y_ + v2 <= clip_.y2;
  }

  // An 8 x 8 glyph at size 1 in a cell that holds() approved: each row is one
  // 8-byte blend of the colour into the screen through the row's bit mask.
  void glyph_row_blend(long long u0, const font::Bitmap& glyph) {
    const std::uint64_t colour = 0x0101010101010101ULL * color_;
    for (int row = 0; row < 8; ++row) {
      if (glyph[row] == 0) continue;
      std::uint8_t* p = &frame_.at(static_cast<int>(x_ + u0), static_cast<int>(y_ + row));
      std::uint64_t pixels;
      std::memcpy(&pixels, p, sizeof pixels);
      const std::uint64_t mask = ROW_MASKS[glyph[row]];
      pixels = (pixels & ~mask) | (colour & mask);
      std::memcpy(p, &pixels, sizeof pixels);
      written_ += std::popcount(glyph[row]);
    }
  }

  void segment(long long u1, long long v1, long long u2, long long v2) {
    if (vertical_)
      written_ += plot_line(frame_, clip_, x_ + v1, y_ + width_ - 1 - u1, x_ + v2, y_ + width_ - 1 - u2, color_);
    else
      written_ += plot_line(frame_, clip_, x_ + u1, y_ + v1, x_ + u2, y_ + v2, color_);
  }

  // Whether anything of a glyph cell spanning u1..u2 can land inside the clip.
  bool visible(long long u1, long long u2) const {
    if (vertical_) return y_ + width_ - 1 - u1 >= clip_.y1 && y_ + width_ - 1 - u2 <= clip_.y2;
    return x_ + u2 >= clip_.x1 && x_ + u1 <= clip_.x2;
  }

 private:
  Framebuffer& frame_;
  Rect clip_;
  long long x_, y_, width_;
  bool vertical_;
  std::uint8_t color_;
  long written_ = 0;
};

void draw_bitmap_text(TextPainter& painter, std::string_view text, int size) {
  long long u0 = 0;
  for (const char c : text) {
    const long long cell = 8LL * size;
    const font::Bitmap& glyph = font::BITMAP[static_cast<unsigned char>(c)];
    if (size == 1 && painter.holds(u0, 0, u0 + 7, 7)) {
      painter.glyph_row_blend(u0, glyph);
    } else if (painter.visible(u0, u0 + cell - 1)) {
      for (int row = 0; row < 8; ++row) {
        const std::uint8_t bits = glyph[row];
        for (int col = 0; col < 8; ++col) {
          if (!(bits & (0x80 >> col))) continue;
          int end = col;  // a run of set bits is one rectangle
          while (end + 1 < 8 && (bits & (0x80 >> (end + 1)))) ++end;
          painter.rect(u0 + static_cast<long long>(col) * size, row * size,
                       static_cast<long long>(end - col + 1) * size, size);
          col = end;
        }
      }
    }
    u0 += cell;
  }
}

void draw_stroked_text(TextPainter& painter, const font::StrokedFont& f, std::string_view text, int size) {
  const double k = pixels_per_unit(f, size);
  const long long overhang = std::llround(f.height * k);  // how far ink may reach left of its glyph
  long long pen = 0;  // font units
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const int step = advance(f, byte);
    const font::StrokeGlyph& g = f.glyphs[byte];
    // The glyph's ink stays in its own columns, also where rounding would
    // push it onto the next glyph's first one.
    const long long last_u = std::llround((pen + step) * k) - 1;
    if (g.present && painter.visible(std::llround(pen * k) - overhang, last_u)) {
      bool down = false;
      long long pu = 0, pv = 0;
      for (std::uint32_t i = 0; i < g.count; ++i) {
        const font::StrokePoint& p = f.points[g.first + i];
        if (p.x == font::PEN_UP) {
          down = false;
          continue;
        }
        const long long u = std::min(std::llround((pen + p.x) * k), last_u), v = std::llround(p.y * k);
        if (down) painter.segment(pu, pv, u, v);
        pu = u, pv = v, down = true;
      }
    }
    pen += step;
  }
}

}  // namespace

void settextstyle(int font, int direction, int size) {
  State& s = state();
  if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
    s.error = GR_INVALID_FONT_NUM;
    return;
  }
  if ((direction != HORIZ_DIR && direction != VERT_DIR) || size < 1 || size > MAX_SIZE) {
    s.error = GR_ERROR;
    return;
  }
  s.text = {font, direction, size};
}

TextSettings gettextsettings() { return state().text; }

void outtextxy(int x, int y, std::string_view text) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::text, {x, y}, {}, text});
  if (!drawable(s)) return;
  TextPainter painter(s, x, y, text_width(s.text, text));
  if (const font::StrokedFont* f = stroked_font(s.text.font))
    draw_stroked_text(painter, *f, text, s.text.size);
  else
    draw_bitmap_text(painter, text, s.text.size);
  report(s, Work::glyph, painter.written());
}

void outtext(std::string_view text) {
  State& s = state();
  if (!drawable(s)) return;
  outtextxy(s.cp_x, s.cp_y, text);
  if (s.text.direction == HORIZ_DIR) s.cp_x = saturate(s.cp_x + text_width(s.text, text));
}

int textwidth(std::string_view text) { return saturate(text_width(state().text, text)); }

int textheight(std::string_view /*text*/) { return saturate(text_height(state().text)); }

}  // namespace graph
