// picture.cpp - pictures of colour numbers and their measures.
#include "picture.h"

#include <algorithm>
#include <stdexcept>

#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace test_support {

// Keeps colours row by row in one vector and measures them by scanning a region from top to
// bottom. Pixels are read and written through at and set, whose bounds check makes a measure throw
// when its region leaves the picture; pixel_map tests first and prints '-' instead. screen copies
// the live frame into a Picture, which the short forms of ink and lit then measure.
Picture::Picture(int width, int height, int colour, std::string name)
    : width_(width),
      height_(height),
      colours_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour),
      name_(std::move(name)) {}

// Each byte is widened to an int and copied, so later drawing does not alter the picture. The
// source must hold width * height bytes with no gaps between rows.
Picture::Picture(int width, int height, const unsigned char* pixels, std::string name)
    : width_(width),
      height_(height),
      colours_(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      name_(std::move(name)) {}

int Picture::at(int x, int y) const {
  if (!contains(x, y))
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " + name_);
  // In a picture 640 wide, (3, 2) is entry 2 * 640 + 3 = 1283.
  return colours_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Picture::set(int x, int y, int colour) {
  if (!contains(x, y))
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " + name_);
  colours_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
}

Picture screen(std::string name) {
  const graph::Framebuffer* frame = graph::screen();
  if (frame == nullptr) throw std::logic_error("no screen: graphics are closed");
  return Picture(frame->width(), frame->height(), frame->data(), std::move(name));
}

long count(const Picture& picture, int colour, Rect region) {
  long n = 0;
  for (int y = region.top; y <= region.bottom; ++y)
    for (int x = region.left; x <= region.right; ++x) n += picture.at(x, y) == colour;
  return n;
}

bool all(const Picture& picture, int colour, Rect region) {
  // Both corners belong to the region, hence the + 1: {2, 5, 4, 6} covers 3 * 2 = 6 pixels. A
  // region with right = left - 1 has area 0 and passes without a pixel being read.
  const long area = static_cast<long>(region.right - region.left + 1) * (region.bottom - region.top + 1);
  return count(picture, colour, region) == area;
}

std::optional<Rect> bounds(const Picture& picture, int colour, Rect region) {
  std::optional<Rect> found;
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      if (picture.at(x, y) != colour) continue;
      // The first match starts a box of one pixel for the lines below to widen; without a match
      // the result stays empty.
      if (!found) found = Rect{x, y, x, y};
      found->left = std::min(found->left, x);
      found->right = std::max(found->right, x);
      found->top = std::min(found->top, y);
      found->bottom = std::max(found->bottom, y);
    }
  }
  return found;
}

// Each edge is tested as a region one pixel thick, so the corners are read twice and the inside is
// not looked at.
bool outline(const Picture& picture, int colour, Rect box) {
  return all(picture, colour, {box.left, box.top, box.right, box.top}) &&
         all(picture, colour, {box.left, box.bottom, box.right, box.bottom}) &&
         all(picture, colour, {box.left, box.top, box.left, box.bottom}) &&
         all(picture, colour, {box.right, box.top, box.right, box.bottom});
}

Ink ink(const Picture& picture, int colour) {
  Ink b;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const int c = picture.at(x, y);
      // The comparisons bind before the ?:, so ANY_COLOUR skips only black, and another colour
      // skips all pixels but its own.
      if (colour == ANY_COLOUR ? c == 0 : c != colour) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

Ink ink(int colour) { return ink(screen(), colour); }

Pixels lit(const Picture& picture) {
  Pixels out;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.at(x, y) != 0) out.insert({x, y});
  return out;
}

Pixels lit() { return lit(screen()); }

std::string pixel_map(const Picture& picture, Rect region) {
  std::string out;
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      if (!picture.contains(x, y)) {
        out += '-';
        continue;
      }
      const int c = picture.at(x, y);
      // The range is tested before c indexes the digits: 10 gives 'A', 16 or a negative number
      // '?'.
      out += c == 0 ? '.' : c > 0 && c < 16 ? "0123456789ABCDEF"[c] : '?';
    }
    out += '\n';
  }
  return out;
}

}  // namespace test_support
