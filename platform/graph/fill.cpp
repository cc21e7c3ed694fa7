// fill.cpp - the fill patterns and everything painted with them: bars, filled
// polygons (even-odd rule at pixel centres, scanline with exact integer edge
// stepping) and flood fill (the region is marked first with a scanline walk and
// an explicit stack, then painted, so any colour and pattern terminates).
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graph/internal.h"
#include "platform/graph/svg_record.h"

namespace graph {

namespace {

using Pattern = std::array<std::uint8_t, 8>;

// A diagonal stripe `thickness` pixels wide; rising to the right when `rising`.
constexpr Pattern diagonal(int thickness, bool rising) {
  Pattern p{};
  for (int row = 0; row < 8; ++row)
    for (int t = 0; t < thickness; ++t) {
      const int col = ((rising ? 7 - row : row) + t) % 8;
      p[row] |= static_cast<std::uint8_t>(0x80 >> col);
    }
  return p;
}

constexpr Pattern cross_diagonals() {
  Pattern p{};
  for (int row = 0; row < 8; ++row) p[row] = static_cast<std::uint8_t>((0x80 >> row) | (0x01 << row));
  return p;
}

constexpr std::array<Pattern, USER_FILL> PATTERNS{{
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // empty: background only
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // solid
    {0xFF, 0, 0, 0, 0xFF, 0, 0, 0},                            // horizontal lines
    diagonal(1, true),                                         // light slashes
    diagonal(3, true),                                         // slashes
    diagonal(3, false),                                        // back slashes
    diagonal(1, false),                                        // light back slashes
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},          // hatch
    cross_diagonals(),                                         // cross hatch
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},          // interleave
    {0x80, 0, 0, 0, 0x08, 0, 0, 0},                            // wide dots
    {0xAA, 0, 0xAA, 0, 0xAA, 0, 0xAA, 0},                      // close dots
}};

// Intersects the rectangle (given in any order, relative to the viewport) with
// the clip rectangle, in screen pixels.
Rect clipped_box(const State& s, int left, int top, int right, int bottom) {
  const Rect c = clip_rect(s);
  const long long x1 = screen_x(s, std::min(left, right));
  const long long x2 = screen_x(s, std::max(left, right));
  const long long y1 = screen_y(s, std::min(top, bottom));
  const long long y2 = screen_y(s, std::max(top, bottom));
  if (x2 < c.x1 || x1 > c.x2 || y2 < c.y1 || y1 > c.y2) return {0, 0, -1, -1};
  return {static_cast<int>(std::max<long long>(x1, c.x1)), static_cast<int>(std::max<long long>(y1, c.y1)),
          static_cast<int>(std::min<long long>(x2, c.x2)), static_cast<int>(std::min<long long>(y2, c.y2))};
}

long fill_box(State& s, const Rect& r) {
  if (r.empty()) return 0;
  for (int y = r.y1; y <= r.y2; ++y) fill_span(s, y, r.x1, r.x2);
  return static_cast<long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
}

// A polygon edge that crosses rows ya <= y < yb; its crossing with the current
// row is x = q + r / dy exactly, stepped from row to row without division.
struct Edge {
  long long ya, yb;
  long long q, r, dy, step_q, step_r;
  void start_at(long long y, long long xa, long long xb) {
    const long long dx = xb - xa;
    const Wide t = Wide{y - ya} * dx;
    const Wide fq = floor_div(t, dy);
    q = xa + static_cast<long long>(fq);
    r = static_cast<long long>(t - fq * dy);
    step_q = static_cast<long long>(floor_div(dx, dy));
    step_r = dx - step_q * dy;
  }
  void next_row() {
    q += step_q;
    r += step_r;
    if (r >= dy) {
      r -= dy;
      ++q;
    }
  }
  // Orders crossings; equal floors with a fraction sort after the whole one.
  long long key() const { return 2 * q + (r > 0 ? 1 : 0); }
};

struct Vertex {
  long long x, y;
};

long fill_interior(State& s, std::span<const Point> points) {
  const Rect c = clip_rect(s);
  if (c.empty()) return 0;
  std::vector<Vertex> v(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    v[i] = {screen_x(s, points[i].x), screen_y(s, points[i].y)};

  // Edges that cross at least one visible row, with their end points.
  struct Pending {
    Edge edge;
    long long xa, xb;
  };
  std::vector<Pending> pending;
  for (std::size_t i = 0; i < v.size(); ++i) {
    Vertex a = v[i], b = v[(i + 1) % v.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (b.y <= c.y1 || a.y > c.y2) continue;
    Pending p{};
    p.edge.ya = a.y;
    p.edge.yb = b.y;
    p.edge.dy = b.y - a.y;
    p.xa = a.x;
    p.xb = b.x;
    pending.push_back(p);
  }
  if (pending.empty()) return 0;
  std::sort(pending.begin(), pending.end(), [](const Pending& l, const Pending& r) { return l.edge.ya < r.edge.ya; });

  // The active edges change only at `change`: the first row where an edge ends
  // or the next pending one starts.
  constexpr long long NEVER = LLONG_MAX;
  std::vector<Edge> active;
  std::vector<long long> keys;
  std::size_t next = 0;
  long long change = std::max<long long>(c.y1, pending.front().edge.ya);
  long written = 0;
  auto fill_between = [&](long long y, long long left_key, long long right_key) {
    const long long x1 = std::max<long long>((left_key >> 1) + (left_key & 1), c.x1);
    const long long x2 = std::min<long long>(right_key >> 1, c.x2);
    if (x1 > x2) return;
    fill_span(s, static_cast<int>(y), static_cast<int>(x1), static_cast<int>(x2));
    written += static_cast<long>(x2 - x1 + 1);
  };
  for (long long y = change; y <= c.y2; ++y) {
    if (y >= change) {
      std::erase_if(active, [y](const Edge& e) { return e.yb <= y; });
      if (active.empty() && next < pending.size()) y = std::max(y, pending[next].edge.ya);
      for (; next < pending.size() && pending[next].edge.ya <= y; ++next) {
        Pending& p = pending[next];
        if (p.edge.yb <= y) continue;
        p.edge.start_at(y, p.xa, p.xb);
        active.push_back(p.edge);
      }
      if (active.empty() || y > c.y2) break;
      change = next < pending.size() ? pending[next].edge.ya : NEVER;
      for (const Edge& e : active) change = std::min(change, e.yb);
    }
    if (active.size() == 2) {
      // The usual convex case, without sorting.
      const long long a = active[0].key(), b = active[1].key();
      fill_between(y, std::min(a, b), std::max(a, b));
    } else {
      keys.clear();
      for (const Edge& e : active) keys.push_back(e.key());
      std::sort(keys.begin(), keys.end());
      for (std::size_t k = 0; k + 1 < keys.size(); k += 2) fill_between(y, keys[k], keys[k + 1]);
    }
    for (Edge& e : active) e.next_row();
  }
  return written;
}

long outline(State& s, std::span<const Point> points) {
  const Rect c = clip_rect(s);
  const auto color = static_cast<std::uint8_t>(s.color);
  long written = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i], b = points[(i + 1) % points.size()];
    written += plot_line(*s.screen, c, screen_x(s, a.x), screen_y(s, a.y), screen_x(s, b.x), screen_y(s, b.y), color);
  }
  return written;
}

}  // namespace

const std::array<std::uint8_t, 8>& fill_bits(const State& s) {
  return s.fill.pattern == USER_FILL ? s.user_pattern : PATTERNS[static_cast<std::size_t>(s.fill.pattern)];
}

void fill_span(State& s, int y, int x1, int x2) {
  const std::uint8_t bits = fill_bits(s)[static_cast<std::size_t>(y & 7)];
  const auto fg = static_cast<std::uint8_t>(s.fill.color);
  const auto bg = static_cast<std::uint8_t>(s.bkcolor);
  std::uint8_t* p = &s.screen->at(x1, y);
  std::size_t len = static_cast<std::size_t>(x2 - x1 + 1);
  if (bits == 0xFF || bits == 0x00) {
    std::memset(p, bits ? fg : bg, len);
    return;
  }
  // One run of the row's pattern, starting at x1's phase, copied block by block.
  std::uint8_t run[64];
  for (int i = 0; i < 64; ++i) run[i] = (bits & (0x80 >> ((x1 + i) & 7))) ? fg : bg;
  while (len >= sizeof run) {
    std::memcpy(p, run, sizeof run);
    p += sizeof run;
    len -= sizeof run;
  }
  std::memcpy(p, run, len);
}

void bar(int left, int top, int right, int bottom) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::bar, {left, top, right, bottom}});
  if (!drawable(s)) return;
  report(s, Work::span, fill_box(s, clipped_box(s, left, top, right, bottom)));
}

void fillpoly(std::span<const Point> points) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::polygon, {}, points});
  if (!drawable(s)) return;
  long written = 0;
  if (!points.empty()) {
    written = fill_interior(s, points);
    written += outline(s, points);
  }
  report(s, Work::span, written);
}

void floodfill(int x, int y, int border) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::flood, {x, y, border}});
  if (!drawable(s) || !drawing_color(s, border, Work::span)) return;
  const Rect b = clip_rect(s);
  const long long sx = screen_x(s, x) - b.x1;
  const long long sy = screen_y(s, y) - b.y1;
  const int w = b.x2 - b.x1 + 1, h = b.y2 - b.y1 + 1;
  const auto wall = static_cast<std::uint8_t>(border);
  auto pixels = [&](int row) { return &s.screen->at(b.x1, b.y1 + row); };
  if (b.empty() || sx < 0 || sy < 0 || sx >= w || sy >= h || pixels(static_cast<int>(sy))[sx] == wall) {
    report(s, Work::span, 0);
    return;
  }

  // Mark the region: every marked run is a whole run of non-border pixels.
  std::vector<std::uint8_t> mark(static_cast<std::size_t>(w) * h, 0);
  auto marks = [&](int row) { return &mark[static_cast<std::size_t>(row) * w]; };
  std::vector<std::pair<int, int>> seeds{{static_cast<int>(sx), static_cast<int>(sy)}};
  while (!seeds.empty()) {
    const auto [cx, cy] = seeds.back();
    seeds.pop_back();
    std::uint8_t* m = marks(cy);
    if (m[cx]) continue;
    const std::uint8_t* p = pixels(cy);
    const void* left = memrchr(p, wall, static_cast<std::size_t>(cx));
    const void* right = std::memchr(p + cx, wall, static_cast<std::size_t>(w - cx));
    const int xl = left ? static_cast<int>(static_cast<const std::uint8_t*>(left) - p) + 1 : 0;
    const int xr = right ? static_cast<int>(static_cast<const std::uint8_t*>(right) - p) - 1 : w - 1;
    std::memset(m + xl, 1, static_cast<std::size_t>(xr - xl + 1));
    for (const int ny : {cy - 1, cy + 1}) {
      if (ny < 0 || ny >= h) continue;
      const std::uint8_t* np = pixels(ny);
      const std::uint8_t* nm = marks(ny);
      int i = xl;
      while (i <= xr) {
        const void* free = std::memchr(nm + i, 0, static_cast<std::size_t>(xr + 1 - i));
        if (!free) break;
        i = static_cast<int>(static_cast<const std::uint8_t*>(free) - nm);
        if (np[i] == wall) {
          ++i;
          continue;
        }
        seeds.emplace_back(i, ny);
        const void* end = std::memchr(np + i, wall, static_cast<std::size_t>(xr + 1 - i));
        if (!end) break;
        i = static_cast<int>(static_cast<const std::uint8_t*>(end) - np) + 1;
      }
    }
  }

  // Paint the marked runs.
  long written = 0;
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* m = marks(row);
    int i = 0;
    while (i < w) {
      const void* start = std::memchr(m + i, 1, static_cast<std::size_t>(w - i));
      if (!start) break;
      i = static_cast<int>(static_cast<const std::uint8_t*>(start) - m);
      const void* stop = std::memchr(m + i, 0, static_cast<std::size_t>(w - i));
      const int end = stop ? static_cast<int>(static_cast<const std::uint8_t*>(stop) - m) : w;
      fill_span(s, b.y1 + row, b.x1 + i, b.x1 + end - 1);
      written += end - i;
      i = end;
    }
  }
  report(s, Work::span, written);
}

}  // namespace graph
