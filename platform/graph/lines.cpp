// lines.cpp - single pixels, the current position, Bresenham lines with exact
// clipping, rectangles and open polylines.
//
// A line is walked along its major axis from the end with the smaller major
// coordinate, so line(a, b) and line(b, a) set the same pixels. Clipping solves
// for the first and last step whose pixel falls inside the clip rectangle and
// starts the error term there, so the clipped line is exactly the visible part of
// the unclipped one and never costs more steps than the visible pixels.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/graph/internal.h"
#include "platform/graph/svg_record.h"

namespace graph {

namespace {

long draw_line(State& s, int x1, int y1, int x2, int y2) {
  return plot_line(*s.screen, clip_rect(s), screen_x(s, x1), screen_y(s, y1), screen_x(s, x2),
                   screen_y(s, y2), static_cast<std::uint8_t>(s.color));
}

}  // namespace

long plot_line(Framebuffer& frame, const Rect& clip, long long x1, long long y1, long long x2,
               long long y2, std::uint8_t color) {
  if (clip.empty()) return 0;
  // Work in (u, v): u the major axis, walked upwards; v the minor one.
  const bool steep = (y2 > y1 ? y2 - y1 : y1 - y2) > (x2 > x1 ? x2 - x1 : x1 - x2);
  long long u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
  long long u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
  if (u1 > u2) {
    std::swap(u1, u2);
    std::swap(v1, v2);
  }
  const long long umin = steep ? clip.y1 : clip.x1, umax = steep ? clip.y2 : clip.x2;
  const long long vmin = steep ? clip.x1 : clip.y1, vmax = steep ? clip.x2 : clip.y2;
  const long long du = u2 - u1;
  const long long dv = v2 >= v1 ? v2 - v1 : v1 - v2;
  const int sv = v2 >= v1 ? 1 : -1;

  // Step i (0..du) sets u = u1 + i, v = v1 + sv * k(i), k(i) = floor((2 i dv + du) / (2 du)).
  long long ilo = std::max<long long>(0, umin - u1);
  long long ihi = std::min<long long>(du, umax - u1);
  // The offsets k that keep v inside the clip.
  const long long klo = sv > 0 ? vmin - v1 : v1 - vmax;
  const long long khi = sv > 0 ? vmax - v1 : v1 - vmin;
  if (khi < 0 || klo > dv || ilo > ihi) return 0;
  if (dv > 0) {
    const Wide two_du = Wide{2} * du, two_dv = Wide{2} * dv;
    if (klo > 0) ilo = std::max<long long>(ilo, static_cast<long long>(ceil_div(two_du * klo - du, two_dv)));
    if (khi < dv)
      ihi = std::min<long long>(ihi, static_cast<long long>(floor_div(two_du * (khi + 1) - du - 1, two_dv)));
  } else if (klo > 0) {
    return 0;
  }
  if (ilo > ihi) return 0;

  // Error term at the first visible step; from here on everything fits 64 bits.
  // (A 128-bit division costs more than a short line: avoid it when possible.)
  const long long two_du = 2 * du, two_dv = 2 * dv;
  long long k0 = 0, rem = du;
  if (long long product = 0; ilo > 0 && !__builtin_mul_overflow(two_dv, ilo, &product) && product <= LLONG_MAX - du) {
    k0 = (product + du) / two_du;
    rem = (product + du) % two_du;
  } else if (ilo > 0) {
    const Wide start = Wide{two_dv} * ilo + du;
    k0 = static_cast<long long>(start / two_du);
    rem = static_cast<long long>(start % two_du);
  }
  const long long u = u1 + ilo, v = v1 + sv * k0;
  const int x = static_cast<int>(steep ? v : u), y = static_cast<int>(steep ? u : v);
  const std::ptrdiff_t width = frame.width();
  const std::ptrdiff_t major_step = steep ? width : 1;
  const std::ptrdiff_t minor_step = steep ? sv : sv * width;
  std::uint8_t* p = &frame.at(x, y);
  const long long steps = ihi - ilo;
  if (dv == 0 && !steep) {
    std::memset(p, color, static_cast<std::size_t>(steps + 1));
    return static_cast<long>(steps + 1);
  }
#pragma GCC unroll 4
  for (long long n = 0; n < steps; ++n) {
    *p = color;
    p += major_step;
    rem += two_dv;
    if (rem >= two_du) {
      rem -= two_du;
      p += minor_step;
    }
  }
  *p = color;
  return static_cast<long>(steps + 1);
}

void putpixel(int x, int y, int color) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::pixel, {x, y, color}});
  if (!drawable(s) || !drawing_color(s, color, Work::plot)) return;
  const Rect r = clip_rect(s);
  const long long sx = screen_x(s, x), sy = screen_y(s, y);
  long written = 0;
  if (sx >= r.x1 && sx <= r.x2 && sy >= r.y1 && sy <= r.y2) {
    s.screen->at(static_cast<int>(sx), static_cast<int>(sy)) = static_cast<std::uint8_t>(color);
    written = 1;
  }
  report(s, Work::plot, written);
}

int getpixel(int x, int y) {
  State& s = state();
  if (!drawable(s)) return 0;
  const long long sx = screen_x(s, x), sy = screen_y(s, y);
  if (sx < 0 || sy < 0 || sx >= s.screen->width() || sy >= s.screen->height()) return 0;
  return s.screen->at(static_cast<int>(sx), static_cast<int>(sy));
}

void moveto(int x, int y) {
  State& s = state();
  s.cp_x = x;
  s.cp_y = y;
}

void moverel(int dx, int dy) {
  State& s = state();
  s.cp_x = saturate(static_cast<long long>(s.cp_x) + dx);
  s.cp_y = saturate(static_cast<long long>(s.cp_y) + dy);
}

int getx() { return state().cp_x; }
int gety() { return state().cp_y; }

void line(int x1, int y1, int x2, int y2) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::line, {x1, y1, x2, y2}});
  if (!drawable(s)) return;
  report(s, Work::plot, draw_line(s, x1, y1, x2, y2));
}

void lineto(int x, int y) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::line, {s.cp_x, s.cp_y, x, y}});
  if (!drawable(s)) return;
  const long written = draw_line(s, s.cp_x, s.cp_y, x, y);
  s.cp_x = x;
  s.cp_y = y;
  report(s, Work::plot, written);
}

void linerel(int dx, int dy) {
  const State& s = state();
  lineto(saturate(static_cast<long long>(s.cp_x) + dx), saturate(static_cast<long long>(s.cp_y) + dy));
}

void rectangle(int left, int top, int right, int bottom) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::rectangle, {left, top, right, bottom}});
  if (!drawable(s)) return;
  long written = draw_line(s, left, top, right, top);
  if (top != bottom) written += draw_line(s, left, bottom, right, bottom);
  // The sides without the corners, which the top and bottom rows hold.
  const int y1 = std::min(top, bottom), y2 = std::max(top, bottom);
  if (y2 - static_cast<long long>(y1) >= 2) {
    written += draw_line(s, left, y1 + 1, left, y2 - 1);
    if (left != right) written += draw_line(s, right, y1 + 1, right, y2 - 1);
  }
  report(s, Work::plot, written);
}

void drawpoly(std::span<const Point> points) {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::polyline, {}, points});
  if (!drawable(s)) return;
  long written = 0;
  if (points.size() == 1) written = draw_line(s, points[0].x, points[0].y, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i)
    written += draw_line(s, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  report(s, Work::plot, written);
}

}  // namespace graph
