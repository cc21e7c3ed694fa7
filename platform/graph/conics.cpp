// conics.cpp - circles, arcs and ellipses, and the record of the last one.
//
// One rasterizer serves all three. A quarter of the curve is the union of two
// pixel sets: every column x in 0..rx gets the pixel y whose midpoint (x, y - 1/2)
// is the last one inside, and every row y in 0..ry gets the pixel x whose
// midpoint (x - 1/2, y) is the last one inside. For rx = ry this is exactly the
// midpoint circle; for any semi-axes it is 8-connected and reaches the four
// extreme points, even for ellipses one pixel thin. The tests are exact integer
// comparisons; each pixel is mirrored into the four quadrants.
//
// Clipping comes first: a curve whose box misses the clip rectangle costs
// nothing, and only the columns and rows that can land inside are visited, so a
// radius of 30000 or more costs at most a few thousand steps.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/graph/internal.h"
#include "platform/graph/svg_record.h"

namespace graph {

namespace {

struct Direction {
  double c, s;  // cosine and sine
};

// The cosine and sine of 0 to 90 degrees: exact where they are 0, 1/2, or 1,
// and each pair taken from the nearer axis, so that a and 90 - a give the same
// two numbers swapped and points that mirror each other round alike.
Direction first_quadrant(long long degrees) {
  const double half_root3 = std::sqrt(3.0) / 2.0;
  if (degrees == 0) return {1.0, 0.0};
  if (degrees == 30) return {half_root3, 0.5};
  if (degrees == 45) return {std::sqrt(0.5), std::sqrt(0.5)};
  if (degrees > 45) {
    const Direction d = first_quadrant(90 - degrees);
    return {d.s, d.c};
  }
  const double t = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  return {std::cos(t), std::sin(t)};
}

// The cosine and sine of a whole angle in degrees, of the same magnitude in
// every quadrant.
Direction direction(long long degrees) {
  const long long a = ((degrees % 360) + 360) % 360;
  const Direction d = first_quadrant(a % 90);
  switch (a / 90) {
    case 0: return d;
    case 1: return {-d.s, d.c};
    case 2: return {-d.c, -d.s};
    default: return {d.s, -d.c};
  }
}

// The angles that an arc covers, counter-clockwise from `from` to `to`.
class Sweep {
 public:
  Sweep(int start, int end) : from_(direction(start)), to_(direction(end)) {
    whole_ = static_cast<long long>(end) - start >= 360;
    const long long span = (((static_cast<long long>(end) - start) % 360) + 360) % 360;
    point_ = !whole_ && span == 0;
    wide_ = span > 180;
  }
  bool whole() const { return whole_; }
  bool point() const { return point_; }
  // Whether the direction (c, s) lies on the arc, its two ends included.
  bool contains(double c, double s) const {
    if (whole_) return true;
    const double after_from = from_.c * s - from_.s * c;
    const double before_to = c * to_.s - s * to_.c;
    return wide_ ? (after_from >= 0 || before_to >= 0) : (after_from >= 0 && before_to >= 0);
  }

 private:
  Direction from_, to_;
  bool whole_ = false, point_ = false, wide_ = false;
};

// The column pixels of one quarter with semi-axes a (across the columns) and b
// (along them): in each column 0..a, the pixel whose midpoint towards the axis
// is the last one inside. The row pixels are the column pixels of the quarter
// with its axes swapped. Tests are exact in an unsigned type W wide enough for
// 8 a^2 b^2.
template <class W>
class Columns {
 public:
  Columns(long long a, long long b) : a_(a), b_(b), a2_(W(a) * W(a)), b2_(W(b) * W(b)), k_(4 * a2_ * b2_) {}

  // The pixel of column i (0 <= i <= a).
  long long pixel(long long i) const {
    long long j = 0;
    if (a_ > 0) {
      const long double t = 4.0L * static_cast<long double>(b2_) *
                            (static_cast<long double>(a2_) - static_cast<long double>(i) * i);
      j = std::clamp<long long>(std::llround((std::sqrt(t / static_cast<long double>(a2_)) + 1) / 2), 0, b_);
    }
    while (j >= 1 && !inside(i, j)) --j;
    while (j < b_ && inside(i, j + 1)) ++j;
    return j;
  }
  // The pixel of column i from j, the pixel of column i - 1: a few steps
  // towards the axis, or the closed form where the curve is steep.
  long long next_pixel(long long i, long long j) const {
    for (int step = 0; step < 4; ++step) {
      if (j == 0 || inside(i, j)) return j;
      --j;
    }
    return pixel(i);
  }
  bool is_pixel(long long i, long long j) const {
    return (j == 0 || inside(i, j)) && (j == b_ || !inside(i, j + 1));
  }

 private:
  // The midpoint (i, j - 1/2) lies inside, j >= 1.
  bool inside(long long i, long long j) const {
    const W d = W(2 * j - 1);
    return 4 * b2_ * W(i) * W(i) + a2_ * d * d < k_;
  }

  long long a_, b_;
  W a2_, b2_, k_;
};

// A quarter of an ellipse: the column pixels (x, columns.pixel(x)) and the row
// pixels (rows.pixel(y), y).
template <class W>
struct Quarter {
  Quarter(long long rx, long long ry) : columns(rx, ry), rows(ry, rx) {}
  bool has(long long x, long long y) const { return columns.is_pixel(x, y) || rows.is_pixel(y, x); }
  Columns<W> columns, rows;
};

// Up to two ranges of quarter offsets d (0..limit) for which centre + d or
// centre - d falls in lo..hi, in increasing order and without overlap.
struct Ranges {
  long long first[2], last[2];
  int count = 0;
};

Ranges visible_offsets(long long centre, long long limit, long long lo, long long hi) {
  long long a1 = std::max(0LL, lo - centre), b1 = std::min(limit, hi - centre);
  long long a2 = std::max(0LL, centre - hi), b2 = std::min(limit, centre - lo);
  if (a1 > b1) std::swap(a1, a2), std::swap(b1, b2);
  Ranges r;
  if (a1 > b1) return r;
  if (a2 > b2) {
    r.first[0] = a1, r.last[0] = b1, r.count = 1;
    return r;
  }
  if (a2 < a1) std::swap(a1, a2), std::swap(b1, b2);
  if (a2 <= b1 + 1) {
    r.first[0] = a1, r.last[0] = std::max(b1, b2), r.count = 1;
  } else {
    r.first[0] = a1, r.last[0] = b1, r.first[1] = a2, r.last[1] = b2, r.count = 2;
  }
  return r;
}

// Draws the part of one ellipse (or circle) that a sweep covers, clipped.
class ConicPlotter {
 public:
  // A counting plotter writes nothing and counts every point of the curve,
  // seen or clipped.
  enum class Mode { draw, count };
  ConicPlotter(State& s, long long cx, long long cy, long long rx, long long ry, const Sweep& sweep,
               Mode mode = Mode::draw)
      : frame_(*s.screen), clip_(mode == Mode::count ? UNBOUNDED : clip_rect(s)), cx_(cx), cy_(cy), rx_(rx),
        ry_(ry), sweep_(sweep), color_(static_cast<std::uint8_t>(s.color)), counting_(mode == Mode::count) {}

  // Whether the curve's box lies inside the clip, so that nothing of it is clipped.
  bool inside_clip() const {
    return cx_ - rx_ >= clip_.x1 && cx_ + rx_ <= clip_.x2 && cy_ - ry_ >= clip_.y1 && cy_ + ry_ <= clip_.y2;
  }

  long draw() {
    if (clip_.empty() || cx_ + rx_ < clip_.x1 || cx_ - rx_ > clip_.x2 || cy_ + ry_ < clip_.y1 ||
        cy_ - ry_ > clip_.y2)
      return 0;
    // The whole curve inside the clip needs neither clip nor angle tests.
    const bool free = sweep_.whole() && !counting_ && inside_clip();
    with_quarter([&](const auto& q) { free ? trace<true>(q) : trace<false>(q); });
    return written_;
  }

  // Sets the end points (offsets from the centre, y upwards) that the curve
  // did not already set.
  long add_end_points(long long x1, long long y1, long long x2, long long y2) {
    with_quarter([&](const auto& q) {
      end_point(q, x1, y1);
      if (x2 != x1 || y2 != y1) end_point(q, x2, y2);
    });
    return written_;
  }

  long single_point(long long dx, long long dy) {
    put(dx, dy);
    return written_;
  }

 private:
  // Calls f with the quarter in the narrowest type that holds its tests.
  template <class F>
  void with_quarter(F f) const {
    if (std::max(rx_, ry_) <= 16384)
      f(Quarter<std::uint64_t>(rx_, ry_));
    else
      f(Quarter<unsigned __int128>(rx_, ry_));
  }

  template <class W>
  void end_point(const Quarter<W>& q, long long dx, long long dy) {
    const bool on_curve = q.has(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    if (!(on_curve && covered(dx, dy))) put(dx, dy);
  }

  // Small curves remember the row of each column, so that the row pass can
  // skip the pixels that the column pass set without testing them again.
  static constexpr long long REMEMBERED_COLUMNS = 4096;

  template <bool Free, class W>
  void trace(const Quarter<W>& q) {
    std::array<std::int32_t, REMEMBERED_COLUMNS + 1> column_rows;
    const bool remember = rx_ <= REMEMBERED_COLUMNS;
    if (remember) std::fill_n(column_rows.begin(), rx_ + 1, -1);
    const Ranges columns = visible_offsets(cx_, rx_, clip_.x1, clip_.x2);
    for (int i = 0; i < columns.count; ++i) {
      long long y = q.columns.pixel(columns.first[i]);
      for (long long x = columns.first[i]; x <= columns.last[i]; ++x) {
        if (x > columns.first[i]) y = q.columns.next_pixel(x, y);
        if (remember) column_rows[x] = static_cast<std::int32_t>(y);
        mirror<Free>(x, y);
      }
    }
    const Ranges rows = visible_offsets(cy_, ry_, clip_.y1, clip_.y2);
    for (int i = 0; i < rows.count; ++i) {
      long long x = q.rows.pixel(rows.first[i]);
      for (long long y = rows.first[i]; y <= rows.last[i]; ++y) {
        if (y > rows.first[i]) x = q.rows.next_pixel(y, x);
        // A column that the column pass skipped cannot be seen at all.
        const bool seen = remember ? (column_rows[x] < 0 || column_rows[x] == y) : q.columns.is_pixel(x, y);
        if (!seen) mirror<Free>(x, y);
      }
    }
  }

  // The four pixels of a quarter pixel, each once.
  template <bool Free>
  void mirror(long long x, long long y) {
    if constexpr (Free) {
      std::uint8_t* above = &frame_.at(static_cast<int>(cx_), static_cast<int>(cy_ - y));
      std::uint8_t* below = &frame_.at(static_cast<int>(cx_), static_cast<int>(cy_ + y));
      above[x] = color_, above[-x] = color_, below[x] = color_, below[-x] = color_;
      written_ += (x != 0 ? 2 : 1) * (y != 0 ? 2 : 1);
    } else {
      plot(x, y);
      if (x != 0) plot(-x, y);
      if (y != 0) {
        plot(x, -y);
        if (x != 0) plot(-x, -y);
      }
    }
  }

  // Whether the pixel at offset (dx, dy) lies on the sweep, judged by its
  // parametric angle. On a flat ellipse a pixel stands for two angles.
  bool covered(long long dx, long long dy) const {
    if (sweep_.whole()) return true;
    if (rx_ == 0 || ry_ == 0) {
      const double c = rx_ == 0 ? 0.0 : static_cast<double>(dx) / static_cast<double>(rx_);
      const double s = ry_ == 0 ? 0.0 : static_cast<double>(dy) / static_cast<double>(ry_);
      const double other = std::sqrt(std::max(0.0, 1.0 - c * c - s * s));
      return rx_ == 0 ? sweep_.contains(other, s) || sweep_.contains(-other, s)
                      : sweep_.contains(c, other) || sweep_.contains(c, -other);
    }
    return sweep_.contains(static_cast<double>(dx) * static_cast<double>(ry_),
                           static_cast<double>(dy) * static_cast<double>(rx_));
  }

  void plot(long long dx, long long dy) {
    if (covered(dx, dy)) put(dx, dy);
  }

  void put(long long dx, long long dy) {
    const long long x = cx_ + dx, y = cy_ - dy;
    if (counting_) {
      ++written_;
      return;
    }
    if (x < clip_.x1 || x > clip_.x2 || y < clip_.y1 || y > clip_.y2) return;
    frame_.at(static_cast<int>(x), static_cast<int>(y)) = color_;
    ++written_;
  }

  Framebuffer& frame_;
  Rect clip_;
  long long cx_, cy_, rx_, ry_;
  const Sweep& sweep_;
  std::uint8_t color_;
  bool counting_;
  long written_ = 0;

  static constexpr Rect UNBOUNDED{std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2,
                                  std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2};
};

// The offset of the point at a parametric angle, y upwards.
struct Offset {
  long long dx, dy;
};
Offset point_at(int angle, long long rx, long long ry) {
  const Direction d = direction(angle);
  return {std::llround(static_cast<double>(rx) * d.c), std::llround(static_cast<double>(ry) * d.s)};
}

// The common body of circle, arc and ellipse; records the arc in any case.
void draw_conic(int x, int y, int start, int end, int rx, int ry) {
  State& s = state();
  if (!drawable(s)) return;
  const Offset from = point_at(start, rx, ry), to = point_at(end, rx, ry);
  s.arc = {x,
           y,
           saturate(x + from.dx),
           saturate(y - from.dy),
           saturate(x + to.dx),
           saturate(y - to.dy)};
  long written = 0, computed = 0;
  if (rx >= 0 && ry >= 0) {
    const Sweep sweep(start, end);
    const auto run = [&](ConicPlotter& plotter) {
      if (sweep.point() || (rx == 0 && ry == 0)) return plotter.single_point(from.dx, from.dy);
      const long n = plotter.draw();
      return sweep.whole() ? n : plotter.add_end_points(from.dx, from.dy, to.dx, to.dy);
    };
    ConicPlotter plotter(s, screen_x(s, x), screen_y(s, y), rx, ry, sweep);
    written = computed = run(plotter);
    // A period library computed and clip-tested every point of a curve, so
    // the clipped ones take time too. Its radii were 16-bit: larger ones, which
    // would take long to count, are charged for what they write.
    constexpr int LARGEST_COUNTED_RADIUS = 32767;
    if (!plotter.inside_clip() && std::max(rx, ry) <= LARGEST_COUNTED_RADIUS) {
      ConicPlotter counter(s, screen_x(s, x), screen_y(s, y), rx, ry, sweep, ConicPlotter::Mode::count);
      computed = run(counter);
    }
  }
  report(s, Work::plot, written, computed);
}

}  // namespace

void circle(int x, int y, int radius) {
  const svg::Recording recording(state(), {svg::Shape::conic, {x, y, 0, 360, radius, radius}});
  draw_conic(x, y, 0, 360, radius, radius);
}

void arc(int x, int y, int start_angle, int end_angle, int radius) {
  const svg::Recording recording(state(), {svg::Shape::conic, {x, y, start_angle, end_angle, radius, radius}});
  draw_conic(x, y, start_angle, end_angle, radius, radius);
}

void ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  const svg::Recording recording(state(), {svg::Shape::conic, {x, y, start_angle, end_angle, x_radius, y_radius}});
  draw_conic(x, y, start_angle, end_angle, x_radius, y_radius);
}

ArcCoords getarccoords() { return state().arc; }

}  // namespace graph
