// shot.cpp - reading screen shots back with libpng.
#include "shot.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>

#include "platform/graph.h"

namespace test_support {

namespace {

int palette_index(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  for (int i = 0; i < 16; ++i) {
    const graph::Rgb& c = graph::VGA_PALETTE[static_cast<std::size_t>(i)];
    if (c.r == r && c.g == g && c.b == b) return i;
  }
  return -1;
}

}  // namespace

Shot Shot::load(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("cannot read " + path + ": " + image.message);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path + ": " + image.message);
  Shot shot;
  shot.path_ = path;
  shot.width_ = static_cast<int>(image.width);
  shot.height_ = static_cast<int>(image.height);
  shot.colours_.reserve(rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) shot.colours_.push_back(palette_index(rgb[i], rgb[i + 1], rgb[i + 2]));
  return shot;
}

int Shot::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " + path_);
  return colours_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace test_support
