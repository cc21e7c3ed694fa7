// font.h - the glyph tables of the text rasterizer, generated at build time from
// Debian's font packages (see platform/fonts/fontconv.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace graph::font {

// 8 x 8 bitmap glyphs for the 256 bytes of code page 437: row 0 first, bit 7
// the leftmost pixel.
using Bitmap = std::array<std::uint8_t, 8>;
extern const std::array<Bitmap, 256> BITMAP;

// A point of a stroked glyph in font units, x from the glyph's left edge, y down
// from the top of the cell. PEN_UP in both coordinates lifts the pen.
struct StrokePoint {
  std::int16_t x, y;
};
inline constexpr std::int16_t PEN_UP = INT16_MIN;

struct StrokeGlyph {
  std::int16_t advance;  // font units to the next glyph
  std::uint32_t first;   // index of its first point
  std::uint32_t count;   // points, pen lifts included
  bool present;          // the font has a glyph for this byte
};

struct StrokedFont {
  int height;              // font units from the top of the cell to its bottom
  double pixels_per_unit;  // at size 4, the natural size
  const StrokeGlyph* glyphs;  // 256, one per code page 437 byte
  const StrokePoint* points;
};

extern const StrokedFont TRIPLEX, SMALL, SANS_SERIF, GOTHIC;

}  // namespace graph::font
