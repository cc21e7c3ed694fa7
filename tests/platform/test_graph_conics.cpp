// Circles, arcs, ellipses and the arc record: pixel-exact against an
// independent midpoint circle, the end points of the record, the whole-circle
// and single-point angle rules, ellipses through the point they start from,
// clipping, huge radii, and the report of the work done.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "test_graph_support.h"

namespace {

using graph_test::GraphTest;
using test_support::lit;
using test_support::Pixels;

// The classic incremental midpoint circle, as a reference.
Pixels reference_circle(int cx, int cy, int r) {
  Pixels out;
  int x = 0, y = r, d = 1 - r;
  while (x <= y) {
    for (const auto& [dx, dy] : {std::pair{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}})
      out.insert({cx + dx, cy + dy});
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
  return out;
}

bool eight_connected(const Pixels& pixels) {
  if (pixels.empty()) return true;
  Pixels seen{*pixels.begin()};
  std::vector<std::pair<int, int>> todo{*pixels.begin()};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (pixels.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second) todo.push_back({x + dx, y + dy});
  }
  return seen.size() == pixels.size();
}

using Conics = GraphTest;

TEST_F(Conics, CircleIsTheMidpointCircle) {
  for (int r = 1; r <= 60; ++r) {
    graph::cleardevice();
    graph::circle(320, 240, r);
    EXPECT_EQ(lit(), reference_circle(320, 240, r)) << "radius " << r;
  }
}

TEST_F(Conics, RadiusZeroIsOnePixelAndNegativeDrawsNothing) {
  graph::setcolor(graph::YELLOW);
  graph::circle(10, 20, 0);
  EXPECT_EQ(lit(), (Pixels{{10, 20}}));
  graph::cleardevice();
  graph::circle(100, 100, -5);
  graph::arc(100, 100, 0, 90, -5);
  graph::ellipse(100, 100, 0, 360, -5, 10);
  graph::ellipse(100, 100, 0, 360, 10, -5);
  EXPECT_TRUE(lit().empty());
}

struct ArcCase {
  int x, y, start, end, r;
  graph::ArcCoords expected;
};

TEST_F(Conics, ArcRecordsCentreAndEndPoints) {
  const ArcCase cases[] = {
      {420, 240, 450, 540, 100, {420, 240, 420, 140, 320, 240}},  // a right turn from heading 0
      {220, 240, 360, 450, 100, {220, 240, 320, 240, 220, 140}},  // a left turn from heading 0
      {420, 240, 180, 90, 100, {420, 240, 320, 240, 420, 140}},
      {100, 100, -90, 0, 10, {100, 100, 100, 110, 110, 100}},
      {100, 100, -450, -360, 10, {100, 100, 100, 110, 110, 100}},
      {100, 100, 30, 60, 10, {100, 100, 109, 95, 105, 91}},
      {100, 100, 45, 225, 3, {100, 100, 102, 98, 98, 102}},
      {100, 100, 0, 0, 7, {100, 100, 107, 100, 107, 100}},
      {100, 100, 0, 90, -10, {100, 100, 90, 100, 100, 110}},  // drawn nothing, points through the centre
  };
  for (const ArcCase& c : cases) {
    graph::arc(c.x, c.y, c.start, c.end, c.r);
    const graph::ArcCoords a = graph::getarccoords();
    const graph::ArcCoords& e = c.expected;
    EXPECT_EQ((std::vector{a.x, a.y, a.xstart, a.ystart, a.xend, a.yend}),
              (std::vector{e.x, e.y, e.xstart, e.ystart, e.xend, e.yend}))
        << "arc " << c.start << ".." << c.end << " r " << c.r;
  }
}

TEST_F(Conics, ArcIsThePartOfTheCircleBetweenItsAngles) {
  const Pixels circle = reference_circle(320, 240, 50);
  graph::arc(320, 240, 450, 540, 50);  // the upper left quarter
  const Pixels quarter = lit();
  for (const auto& [x, y] : quarter) {
    EXPECT_TRUE(circle.count({x, y})) << x << "," << y;
    EXPECT_TRUE(x <= 320 && y <= 240) << x << "," << y;
  }
  EXPECT_TRUE(quarter.count({320, 190}) && quarter.count({270, 240}));
  // Together with the other three quarters it makes the circle.
  graph::arc(320, 240, 180, 270, 50);
  graph::arc(320, 240, -90, 0, 50);
  graph::arc(320, 240, 0, 90, 50);
  EXPECT_EQ(lit(), circle);
}

TEST_F(Conics, ArcAlwaysSetsItsEndPoints) {
  for (const auto& [start, end] : {std::pair{10, 20}, {33, 34}, {100, 350}, {-170, 5}, {200, 190}}) {
    graph::cleardevice();
    graph::arc(300, 200, start, end, 37);
    const graph::ArcCoords a = graph::getarccoords();
    EXPECT_NE(graph::getpixel(a.xstart, a.ystart), 0) << start << ".." << end;
    EXPECT_NE(graph::getpixel(a.xend, a.yend), 0) << start << ".." << end;
    EXPECT_TRUE(eight_connected(lit())) << start << ".." << end;
  }
}

TEST_F(Conics, WholeCircleAndSinglePointAngles) {
  const Pixels circle = reference_circle(200, 200, 30);
  for (const auto& [start, end] : {std::pair{0, 360}, {90, 450}, {-360, 0}, {10, 800}, {-30, 330}}) {
    graph::cleardevice();
    graph::arc(200, 200, start, end, 30);
    EXPECT_EQ(lit(), circle) << start << ".." << end;
  }
  for (const auto& [start, end, point] :
       {std::tuple{90, 90, std::pair{200, 170}}, {-90, -90, std::pair{200, 230}}, {370, 10, std::pair{230, 195}}}) {
    graph::cleardevice();
    graph::arc(200, 200, start, end, 30);
    EXPECT_EQ(lit(), (Pixels{point})) << start << ".." << end;
  }
}

TEST_F(Conics, EllipseWithEqualAxesIsTheCircle) {
  for (const int r : {1, 7, 40}) {
    graph::cleardevice();
    graph::ellipse(300, 200, 0, 360, r, r);
    EXPECT_EQ(lit(), reference_circle(300, 200, r)) << r;
  }
}

TEST_F(Conics, EllipsesAreConnectedAndReachTheirExtremePoints) {
  for (const auto& [rx, ry] : {std::pair{85, 30}, {85, 1}, {1, 85}, {3, 120}, {200, 7}, {0, 10}, {10, 0}, {2, 2},
                               {10, 9}, {9, 10}}) {
    graph::cleardevice();
    graph::ellipse(320, 240, 0, 360, rx, ry);
    const Pixels p = lit();
    EXPECT_TRUE(eight_connected(p)) << rx << "x" << ry;
    for (const auto& extreme : {std::pair{320 + rx, 240}, {320 - rx, 240}, {320, 240 - ry}, {320, 240 + ry}})
      EXPECT_TRUE(p.count(extreme)) << rx << "x" << ry;
    for (const auto& [x, y] : p) EXPECT_TRUE(x >= 320 - rx && x <= 320 + rx && y >= 240 - ry && y <= 240 + ry);
  }
}

struct TurtleEllipse {
  int cx, cy, start, end, rx, ry;
  int missing_dx, missing_dy;  // a quarter that stays blank (signs, screen y down); 0 0: none
};

// Ellipse arcs that start or end at the point (200, 200), each with the quarter
// of its ellipse that it leaves out.
TEST_F(Conics, EllipseArcsPassThroughThePointTheyStartFrom) {
  const TurtleEllipse cases[] = {
      {200, 175, 0, 270, 50, 25, 1, 1},      // all but the lower right quarter
      {200, 150, 270, 540, 25, 50, -1, 1},   // all but the lower left quarter
      {200, 220, 90, 270, 50, 20, 1, 0},     // the left half
      {200, 250, -90, 90, 20, 50, -1, 0},    // the right half
      {260, 200, -180, 180, 60, 20, 0, 0},   // whole
      {160, 200, 0, 360, 40, 40, 0, 0},      // whole
  };
  for (const TurtleEllipse& c : cases) {
    graph::cleardevice();
    graph::ellipse(c.cx, c.cy, c.start, c.end, c.rx, c.ry);
    EXPECT_NE(graph::getpixel(200, 200), 0) << c.start << ".." << c.end;
    const graph::ArcCoords a = graph::getarccoords();
    EXPECT_EQ(a.x, c.cx);
    EXPECT_EQ(a.y, c.cy);
    for (const auto& [x, y] : lit()) {
      const int dx = x - c.cx, dy = y - c.cy;
      const bool in_missing_x = c.missing_dx == 0 || dx * c.missing_dx > 0;
      const bool in_missing_y = c.missing_dy == 0 || dy * c.missing_dy > 0;
      if (c.missing_dx != 0 || c.missing_dy != 0) {
        EXPECT_FALSE(in_missing_x && in_missing_y) << "pixel " << x << "," << y << " of " << c.start << ".." << c.end;
      }
    }
  }
}

TEST_F(Conics, ClippingKeepsExactlyThePixelsInsideTheViewport) {
  const Pixels whole = reference_circle(100, 100, 60);
  graph::setviewport(50, 50, 200, 120, true);
  graph::circle(50, 50, 60);  // centre (100, 100) on the screen
  Pixels expected;
  for (const auto& [x, y] : whole)
    if (x >= 50 && x <= 200 && y >= 50 && y <= 120) expected.insert({x, y});
  EXPECT_EQ(lit(), expected);
}

TEST_F(Conics, HugeRadiiAndCoordinatesAreSafe) {
  graph::circle(320, 240, 30000);  // all around the screen
  EXPECT_TRUE(lit().empty());
  graph::circle(320 - 30000, 240, 30000);  // its rightmost point is (320, 240)
  EXPECT_NE(graph::getpixel(320, 240), 0);
  for (const auto& [x, y] : lit()) EXPECT_LE(x, 320);
  graph::cleardevice();
  graph::circle(INT_MAX, INT_MIN, INT_MAX);
  graph::circle(INT_MIN, INT_MAX, INT_MAX);
  graph::arc(320, 240, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_TRUE(lit().empty());
  graph::ellipse(INT_MIN + 5, 240, INT_MIN, INT_MAX, INT_MAX, INT_MAX);  // its right end is column 4
  for (int y = 0; y < 480; ++y) EXPECT_NE(graph::getpixel(4, y), 0) << y;
  graph::cleardevice();
  graph::ellipse(320, 240, 0, 360, INT_MAX, 100);  // crosses the screen as two rows
  const Pixels p = lit();
  EXPECT_EQ(p.size(), 2u * 640);
  for (const auto& [x, y] : p) EXPECT_TRUE(y == 140 || y == 340) << x << "," << y;
}

// The drawing calls' cost is counted in points: those written, and for a
// clipped curve those computed and clipped too, as a period library computed
// and clip-tested each one.
TEST_F(Conics, EveryCallReportsThePointsItComputed) {
  test_support::WorkRecorder recorder;
  graph::circle(100, 100, 20);
  graph::arc(100, 100, 180, 270, 500);  // entirely off the screen
  graph::ellipse(300, 300, 0, 360, 30, 10);
  ASSERT_EQ(recorder.calls.size(), 3u);
  EXPECT_EQ(recorder.calls[0], std::pair(graph::Work::plot, static_cast<long>(reference_circle(100, 100, 20).size())));
  long lower_left_quarter = 0;
  for (const auto& [x, y] : reference_circle(100, 100, 500)) lower_left_quarter += x <= 100 && y >= 100;
  EXPECT_EQ(recorder.calls[1], std::pair(graph::Work::plot, lower_left_quarter));
  EXPECT_EQ(recorder.calls[2].second, static_cast<long>(lit().size()) - recorder.calls[0].second);
  EXPECT_EQ(lit().size(), reference_circle(100, 100, 20).size() + recorder.calls[2].second) << "the arc drew nothing";
}

TEST(ConicsClosed, DrawingWithoutGraphicsIsAnError) {
  graph::Context context;
  graph::UseContext use(context);
  graph::circle(10, 10, 5);
  EXPECT_EQ(graph::graphresult(), graph::GR_NO_INIT_GRAPH);
}

}  // namespace
