// fill.cpp - the fill patterns and everything painted with them: bars, filled
// polygons (even-odd rule at pixel centres, scanline with exact integer edge
// stepping) and flood fill.
//
// Flood fill finds the whole region before it paints, so that any fill colour
// and pattern terminates. It costs what the region holds: the region is found
// run by run (a run: a row's pixels between two walls) with an explicit stack,
// each run's ends found with memrchr and memchr, and the rows above and below
// walked only along the run, a word of wall pixels at a time. Runs found are
// marked in the frame itself, by bit 7 of their pixels (above every colour
// number, so a mark never reads as a wall), until painting overwrites them:
// no buffer of the screen's size, no pass over rows the region does not touch.
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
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

// The one colour that the fill style paints everywhere, if it paints only one.
std::optional<std::uint8_t> uniform_fill_color(const State& s) {
  const auto& bits = fill_bits(s);
  if (s.fill.color == s.bkcolor) return static_cast<std::uint8_t>(s.bkcolor);
  if (std::all_of(bits.begin(), bits.end(), [](std::uint8_t row) { return row == 0xFF; }))
    return static_cast<std::uint8_t>(s.fill.color);
  if (std::all_of(bits.begin(), bits.end(), [](std::uint8_t row) { return row == 0x00; }))
    return static_cast<std::uint8_t>(s.bkcolor);
  return std::nullopt;
}

long fill_box(State& s, const Rect& r) {
  if (r.empty()) return 0;
  if (const auto color = uniform_fill_color(s)) {
    fill_rect(*s.screen, r, *color);
  } else {
    for (int y = r.y1; y <= r.y2; ++y) fill_span(s, y, r.x1, r.x2);
  }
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

// Flood fill's mark of a pixel found to belong to the region.
constexpr std::uint8_t FOUND = 0x80;

// A run of the region: pixels x1..x2 of row y, in screen pixels.
struct Run {
  int y, x1, x2;
};

// The first x in from..to where row[x] is value, or to + 1.
int find_value(const std::uint8_t* row, int from, int to, std::uint8_t value) {
  if (from > to) return to + 1;
  const void* hit = std::memchr(row + from, value, static_cast<std::size_t>(to - from + 1));
  return hit ? static_cast<int>(static_cast<const std::uint8_t*>(hit) - row) : to + 1;
}

// The first x in from..to where row[x] is not value, or to + 1; eight pixels
// at a time along a wall.
int skip_value(const std::uint8_t* row, int from, int to, std::uint8_t value) {
  const std::uint64_t all = 0x0101010101010101ULL * value;
  for (std::uint64_t word; from + 8 <= to + 1; from += 8) {
    std::memcpy(&word, row + from, sizeof word);
    if (word != all) break;
  }
  while (from <= to && row[from] == value) ++from;
  return from;
}

void unmark(Framebuffer& frame, const std::vector<Run>& runs) {
  for (const Run& run : runs)
    for (int x = run.x1; x <= run.x2; ++x) frame.at(x, run.y) &= static_cast<std::uint8_t>(~FOUND);
}

// The runs of the 4-connected region of pixels not of the wall colour that
// holds the seed (which must not be of it), within the bounds; they are left
// marked FOUND.
std::vector<Run> find_region(Framebuffer& frame, const Rect& bounds, Point seed, std::uint8_t wall) {
  std::vector<Run> runs;
  std::vector<Point> seeds{seed};
  try {
    while (!seeds.empty()) {
      const auto [x, y] = seeds.back();
      seeds.pop_back();
      std::uint8_t* row = &frame.at(0, y);
      if (row[x] & FOUND) continue;  // a run found since this seed was pushed
      const void* left = memrchr(row + bounds.x1, wall, static_cast<std::size_t>(x - bounds.x1));
      const int x1 = left ? static_cast<int>(static_cast<const std::uint8_t*>(left) - row) + 1 : bounds.x1;
      const int x2 = find_value(row, x, bounds.x2, wall) - 1;
      runs.push_back({y, x1, x2});
      for (int i = x1; i <= x2; ++i) row[i] |= FOUND;
      // Every stretch between walls next to the run, above and below, is part
      // of one run of that row: wholly found already, or not at all.
      for (const int next_y : {y - 1, y + 1}) {
        if (next_y < bounds.y1 || next_y > bounds.y2) continue;
        const std::uint8_t* next = &frame.at(0, next_y);
        for (int i = skip_value(next, x1, x2, wall); i <= x2; i = skip_value(next, i, x2, wall)) {
          if (!(next[i] & FOUND)) seeds.push_back({i, next_y});
          i = find_value(next, i, x2, wall);
        }
      }
    }
  } catch (...) {
    unmark(frame, runs);  // the screen holds colour numbers only
    throw;
  }
  return runs;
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

void fill_rect(Framebuffer& frame, const Rect& r, std::uint8_t color) {
  if (r.empty()) return;
  const std::size_t width = static_cast<std::size_t>(r.x2 - r.x1 + 1);
  const std::size_t rows = static_cast<std::size_t>(r.y2 - r.y1 + 1);
  if (width == static_cast<std::size_t>(frame.width())) {
    std::memset(&frame.at(0, r.y1), color, width * rows);
    return;
  }
  for (int y = r.y1; y <= r.y2; ++y) std::memset(&frame.at(r.x1, y), color, width);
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
  const long long sx = screen_x(s, x);
  const long long sy = screen_y(s, y);
  const auto wall = static_cast<std::uint8_t>(border);
  if (b.empty() || sx < b.x1 || sy < b.y1 || sx > b.x2 || sy > b.y2 ||
      s.screen->at(static_cast<int>(sx), static_cast<int>(sy)) == wall) {
    report(s, Work::span, 0);
    return;
  }
  long written = 0;
  for (const Run& run : find_region(*s.screen, b, {static_cast<int>(sx), static_cast<int>(sy)}, wall)) {
    fill_span(s, run.y, run.x1, run.x2);
    written += run.x2 - run.x1 + 1;
  }
  report(s, Work::span, written);
}

}  // namespace graph
