// output.cpp - the screen as the outside world sees it: 32-bit pixels for a
// window and indexed-colour PNG files (libpng's simplified writer, which needs no
// setjmp error handling). A build without libpng (the browser's) writes no files
// and says so.
#if defined(TORTEL_HAVE_LIBPNG)
#include <png.h>
#endif

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// Writes the PNG into the stream and flushes it; false with the reason when
// it cannot. The stream stays open.
bool write_indexed_png(std::FILE* file, const std::uint8_t* pixels, int width, int height, std::string* error) {
#if !defined(TORTEL_HAVE_LIBPNG)
  (void)file, (void)pixels, (void)width, (void)height;
  return fail(error, "this build writes no PNG files");
#else
  std::array<std::uint8_t, 16 * 3> colormap{};
  for (std::size_t i = 0; i < VGA_PALETTE.size(); ++i) {
    colormap[3 * i] = VGA_PALETTE[i].r;
    colormap[3 * i + 1] = VGA_PALETTE[i].g;
    colormap[3 * i + 2] = VGA_PALETTE[i].b;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  const int ok = png_image_write_to_stdio(&image, file, 0, pixels, width, colormap.data());
  const int write_error = errno;
  const std::string message = image.message;
  png_image_free(&image);
  // A write that fails inside the buffer shows only when it is flushed. The
  // system's reason beats libpng's for a failed write.
  if (std::ferror(file)) return fail(error, std::strerror(write_error));
  if (!ok) return fail(error, message);
  if (std::fflush(file) != 0) return fail(error, std::strerror(errno));
  return true;
#endif
}

// The same into a file of that name, created or replaced; the reason names it.
bool write_indexed_png(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(error, path + ": " + std::strerror(errno));
  std::string reason;
  const bool written = write_indexed_png(file, pixels, width, height, &reason);
  if (std::fclose(file) != 0 && written) reason = std::strerror(errno);
  return reason.empty() || fail(error, path + ": " + reason);
}

#if defined(__x86_64__)
// 32 pixels at a time: each colour channel is a 16-entry byte table, which one
// byte shuffle looks up; the channels are then interleaved into 0xAARRGGBB
// (the shuffles work within 128-bit halves, hence the final permutes).
// Returns how many pixels it converted (a multiple of 32).
__attribute__((target("avx2"))) std::size_t to_rgba_avx2(const std::uint8_t* src, std::uint32_t* dst,
                                                         std::size_t n, const std::array<std::uint32_t, 16>& table) {
  alignas(16) std::uint8_t blue[16], green[16], red[16];
  for (int i = 0; i < 16; ++i) {
    blue[i] = static_cast<std::uint8_t>(table[i]);
    green[i] = static_cast<std::uint8_t>(table[i] >> 8);
    red[i] = static_cast<std::uint8_t>(table[i] >> 16);
  }
  const __m256i b_table = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(blue)));
  const __m256i g_table = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(green)));
  const __m256i r_table = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(red)));
  const __m256i alpha = _mm256_set1_epi8(static_cast<char>(0xFF));
  const __m256i low_nibble = _mm256_set1_epi8(0x0F);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i index =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), low_nibble);
    const __m256i b = _mm256_shuffle_epi8(b_table, index);
    const __m256i g = _mm256_shuffle_epi8(g_table, index);
    const __m256i r = _mm256_shuffle_epi8(r_table, index);
    const __m256i bg_low = _mm256_unpacklo_epi8(b, g), bg_high = _mm256_unpackhi_epi8(b, g);
    const __m256i ra_low = _mm256_unpacklo_epi8(r, alpha), ra_high = _mm256_unpackhi_epi8(r, alpha);
    const __m256i p0 = _mm256_unpacklo_epi16(bg_low, ra_low), p1 = _mm256_unpackhi_epi16(bg_low, ra_low);
    const __m256i p2 = _mm256_unpacklo_epi16(bg_high, ra_high), p3 = _mm256_unpackhi_epi16(bg_high, ra_high);
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(out, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
  return i;
}
#endif

}  // namespace

void to_rgba(const Framebuffer& frame, std::span<std::uint32_t> out) {
  std::array<std::uint32_t, 16> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = argb(VGA_PALETTE[i]);
  const std::size_t n = std::min(out.size(), static_cast<std::size_t>(frame.width()) * frame.height());
  std::size_t done = 0;
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) done = to_rgba_avx2(frame.data(), out.data(), n, table);
#endif
  for (std::size_t i = done; i < n; ++i) out[i] = table[frame.data()[i] & 0x0F];
}

bool write_png(const std::string& path, const Framebuffer& frame, std::string* error) {
  return write_indexed_png(path, frame.data(), frame.width(), frame.height(), error);
}

bool write_png(std::FILE* file, const Framebuffer& frame, std::string* error) {
  return write_indexed_png(file, frame.data(), frame.width(), frame.height(), error);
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
