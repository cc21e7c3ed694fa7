// images.cpp - captured image blocks: imagesize, getimage and putimage.
//
// A block is a 4-byte header (width - 1, height - 1, 16-bit little-endian)
// followed by the pixels row by row. Width and height are at most those of the
// screen (the largest block that can be worth capturing), so no call ever asks
// for a huge allocation. putimage combines the block with the screen pixel by
// pixel, cut at the clip rectangle.
#include <algorithm>

#include "platform/graph/internal.h"
#include "platform/graph/svg_record.h"

namespace graph {

namespace {

constexpr std::size_t HEADER = 4;

struct Size {
  long long width, height;
};

// The size of the rectangle between two corners (any order), or {0, 0} when it
// exceeds the screen, with GR_ERROR set.
Size block_size(State& s, int left, int top, int right, int bottom) {
  const long long w = std::llabs(static_cast<long long>(right) - left) + 1;
  const long long h = std::llabs(static_cast<long long>(bottom) - top) + 1;
  if (w > getmaxx() + 1 || h > getmaxy() + 1) {
    s.error = GR_ERROR;
    return {0, 0};
  }
  return {w, h};
}

void store_u16(std::uint8_t* p, long long v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

int load_u16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// Combines one source pixel with one screen pixel.
template <int Op>
void combine_row(std::uint8_t* dst, const std::uint8_t* src, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint8_t v = src[i] & 0x0F;
    if constexpr (Op == COPY_PUT) dst[i] = v;
    if constexpr (Op == XOR_PUT) dst[i] ^= v;
    if constexpr (Op == OR_PUT) dst[i] |= v;
    if constexpr (Op == AND_PUT) dst[i] &= v;
    if constexpr (Op == NOT_PUT) dst[i] = static_cast<std::uint8_t>(~v & 0x0F);
  }
}

template <int Op>
void combine(Framebuffer& fb, const Rect& r, const std::uint8_t* src, std::size_t src_stride) {
  const int n = r.x2 - r.x1 + 1;
  for (int y = r.y1; y <= r.y2; ++y, src += src_stride) combine_row<Op>(&fb.at(r.x1, y), src, n);
}

}  // namespace

bool parse_block(std::span<const std::uint8_t> block, int& width, int& height) {
  if (block.size() < HEADER) return false;
  width = load_u16(block.data()) + 1;
  height = load_u16(block.data() + 2) + 1;
  return block.size() >= HEADER + static_cast<std::size_t>(width) * height;
}

unsigned imagesize(int left, int top, int right, int bottom) {
  State& s = state();
  const Size size = block_size(s, left, top, right, bottom);
  if (size.width == 0) return 0;
  return static_cast<unsigned>(HEADER + size.width * size.height);
}

void getimage(int left, int top, int right, int bottom, std::span<std::uint8_t> block) {
  State& s = state();
  if (!drawable(s)) return;
  const Size size = block_size(s, left, top, right, bottom);
  if (size.width == 0 || block.size() < HEADER + static_cast<std::size_t>(size.width * size.height)) {
    s.error = GR_ERROR;
    report(s, Work::blit, 0);
    return;
  }
  store_u16(block.data(), size.width - 1);
  store_u16(block.data() + 2, size.height - 1);
  std::uint8_t* out = block.data() + HEADER;
  const long long x0 = screen_x(s, std::min(left, right));
  const long long y0 = screen_y(s, std::min(top, bottom));
  const Framebuffer& fb = *s.screen;
  // Pixels off the screen read 0; the rest is copied row by row.
  std::fill(out, out + size.width * size.height, std::uint8_t{0});
  const long long xa = std::max<long long>(x0, 0), xb = std::min<long long>(x0 + size.width, fb.width());
  const long long ya = std::max<long long>(y0, 0), yb = std::min<long long>(y0 + size.height, fb.height());
  for (long long y = ya; y < yb && xa < xb; ++y)
    std::copy_n(fb.data() + y * fb.width() + xa, xb - xa,
                out + (y - y0) * size.width + (xa - x0));
  report(s, Work::blit, static_cast<long>(size.width * size.height));
}

void putimage(int left, int top, std::span<const std::uint8_t> block, int op) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::image, {left, top, op}, {}, {}, block});
  if (!drawable(s)) return;
  int width = 0, height = 0;
  if (op < COPY_PUT || op > NOT_PUT || !parse_block(block, width, height)) {
    s.error = GR_ERROR;
    report(s, Work::blit, 0);
    return;
  }
  const Rect c = clip_rect(s);
  const long long x0 = screen_x(s, left);
  const long long y0 = screen_y(s, top);
  const long long x1 = std::max<long long>(x0, c.x1), x2 = std::min<long long>(x0 + width - 1, c.x2);
  const long long y1 = std::max<long long>(y0, c.y1), y2 = std::min<long long>(y0 + height - 1, c.y2);
  if (x1 > x2 || y1 > y2) {
    report(s, Work::blit, 0);
    return;
  }
  const Rect r{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)};
  const std::uint8_t* src = block.data() + HEADER + (y1 - y0) * width + (x1 - x0);
  const auto stride = static_cast<std::size_t>(width);
  switch (op) {
    case COPY_PUT: combine<COPY_PUT>(*s.screen, r, src, stride); break;
    case XOR_PUT: combine<XOR_PUT>(*s.screen, r, src, stride); break;
    case OR_PUT: combine<OR_PUT>(*s.screen, r, src, stride); break;
    case AND_PUT: combine<AND_PUT>(*s.screen, r, src, stride); break;
    case NOT_PUT: combine<NOT_PUT>(*s.screen, r, src, stride); break;
  }
  report(s, Work::blit, static_cast<long>(x2 - x1 + 1) * (y2 - y1 + 1));
}

}  // namespace graph
