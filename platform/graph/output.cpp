// output.cpp - the screen as the outside world sees it: 32-bit pixels for a host
// window and indexed-colour PNG files (libpng's simplified writer, which needs no
// setjmp error handling).
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/graph/internal.h"

namespace graph {

namespace {

constexpr std::uint32_t argb(Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool write_indexed_png(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       std::string* error) {
  std::array<std::uint8_t, 16 * 3> colormap{};
  for (std::size_t i = 0; i < VGA_PALETTE.size(); ++i) {
    colormap[3 * i] = VGA_PALETTE[i].r;
    colormap[3 * i + 1] = VGA_PALETTE[i].g;
    colormap[3 * i + 2] = VGA_PALETTE[i].b;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return fail(error, path + ": " + std::strerror(errno));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  const int ok = png_image_write_to_stdio(&image, file.get(), 0, pixels, width, colormap.data());
  const std::string message = image.message;
  png_image_free(&image);
  if (!ok) return fail(error, path + ": " + message);
  if (std::fflush(file.get()) != 0) return fail(error, path + ": " + std::strerror(errno));
  return true;
}

}  // namespace

void to_rgba(const Framebuffer& frame, std::span<std::uint32_t> out) {
  std::array<std::uint32_t, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = argb(VGA_PALETTE[i & 0x0F]);
  const std::size_t n = std::min(out.size(), static_cast<std::size_t>(frame.width()) * frame.height());
  const std::uint8_t* src = frame.data();
  std::uint32_t* dst = out.data();
  for (std::size_t i = 0; i < n; ++i) dst[i] = table[src[i]];
}

bool write_png(const std::string& path, const Framebuffer& frame, std::string* error) {
  return write_indexed_png(path, frame.data(), frame.width(), frame.height(), error);
}

bool write_png(const std::string& path, std::span<const std::uint8_t> block, std::string* error) {
  int width = 0, height = 0;
  if (!parse_block(block, width, height)) return fail(error, path + ": not a valid image block");
  // Pixel values above 15 would fall outside the colour map.
  std::vector<std::uint8_t> pixels(block.begin() + 4, block.begin() + 4 + static_cast<std::ptrdiff_t>(width) * height);
  for (auto& p : pixels) p &= 0x0F;
  return write_indexed_png(path, pixels.data(), width, height, error);
}

}  // namespace graph
