// shot.cpp - reading screen shots back with libpng.
#include "shot.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/graph.h"

namespace test_support {

namespace {

// The palette index of the colour, or a negative number that keeps the colour.
int colour_number(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // All three channels must match exactly; a shade one step off a palette entry becomes a negative
  // number.
  for (int i = 0; i < 16; ++i) {
    const graph::Rgb& c = graph::VGA_PALETTE[static_cast<std::size_t>(i)];
    if (c.r == r && c.g == g && c.b == b) return i;
  }
  return outside_palette(r, g, b);
}

}  // namespace

Shot Shot::load(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("cannot read " + path + ": " + image.message);
  // Must stand between the two reads: the first fills in the size, and this has libpng convert the
  // file's pixels to three bytes each, which PNG_IMAGE_SIZE counts too.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs the rows without gaps, as the index below expects.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path + ": " + image.message);
  Picture picture(static_cast<int>(image.width), static_cast<int>(image.height), 0, path);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // In an image 10 wide, (2, 1) starts at byte 3 * (1 * 10 + 2) = 36.
      const std::size_t i = 3 * (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x));
      picture.set(x, y, colour_number(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
  }
  return Shot(std::move(picture));
}

}  // namespace test_support
