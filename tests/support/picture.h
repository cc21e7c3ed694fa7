// picture.h - pictures of VGA colour numbers (the live screen, a shot read back,
// or one a test builds) and the measures tests take of them: counts, bounds,
// outlines, the ink of a colour, the lit pixels and text maps of a small area.
#pragma once

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A rectangle of pixels, corners included.
struct Rect {
  int left, top, right, bottom;
};

// A colour outside the VGA palette, as a negative colour number that keeps it.
constexpr int outside_palette(int r, int g, int b) { return -1 - ((r << 16) | (g << 8) | b); }

// Colour numbers row by row: 0..15 for the VGA palette, negative numbers for
// other colours (outside_palette).
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, int colour = 0, std::string name = "picture");
  // The pixels of a whole screen, one byte each.
  Picture(int width, int height, const unsigned char* pixels, std::string name);

  int width() const { return width_; }
  int height() const { return height_; }
  // What failure messages call the picture: a file's path, "screen", ...
  const std::string& name() const { return name_; }
  Rect whole() const { return {0, 0, width_ - 1, height_ - 1}; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The colour at (x, y); throws std::out_of_range, naming the picture, outside it.
  int at(int x, int y) const;
  void set(int x, int y, int colour);

  bool operator==(const Picture& other) const {
    return width_ == other.width_ && height_ == other.height_ && colours_ == other.colours_;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<int> colours_;
  std::string name_;
};

// The screen of the current graphics context, under that name in messages;
// throws std::logic_error while graphics are closed.
Picture screen(std::string name = "the screen");

// How many pixels of the region have the colour.
long count(const Picture& picture, int colour, Rect region);
// True when every pixel of the region has the colour.
bool all(const Picture& picture, int colour, Rect region);
// The smallest rectangle holding the region's pixels of that colour, if any.
std::optional<Rect> bounds(const Picture& picture, int colour, Rect region);
// True when the outline of the rectangle (its four edges) has the colour.
bool outline(const Picture& picture, int colour, Rect box);

// Stands for every colour but black (0) in ink().
inline constexpr int ANY_COLOUR = -2;

// The box around a colour's pixels and their number; with no such pixel the
// count is 0 and the box inverted (left INT_MAX, right INT_MIN, ...).
struct Ink {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  long count = 0;
};
Ink ink(const Picture& picture, int colour = ANY_COLOUR);
// The ink of the current screen.
Ink ink(int colour = ANY_COLOUR);

// Every pixel that is not black.
using Pixels = std::set<std::pair<int, int>>;
Pixels lit(const Picture& picture);
Pixels lit();  // of the current screen

// The region as rows of characters: '.' for colour 0, hex digits for the
// others, '?' for a colour outside the palette, '-' outside the picture; rows
// ended by '\n'.
std::string pixel_map(const Picture& picture, Rect region);

}  // namespace test_support
