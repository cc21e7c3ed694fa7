// The arcs, circles and butterflies chapter as the user sees it at its 13 key
// reads: six arcs chained end to end with the construction lines that each
// stage switches on, the code of every step in the pane, the butterfly's wings,
// body and antennae, the explanation panel and the turtle's inspection panel;
// then how long its slow steps take and what keys do at its reads.
//
// Expected pixels come from the geometry: a turtle turning right or left about
// a centre at the given radius beside it, whole-pixel positions rounded half
// away from zero, in the drawing area (1, 18)-(638, 478), whose corner is the
// turtle's (0, 0) and whose tenths come from its size, 637 x 460.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"
#include "fresh_screen.h"
#include "expected_screen.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "turtle_image.h"
#include "turtle_walker.h"

namespace {

using namespace demotest;
using namespace cp437::literals;
using test_support::drawn_alone;
using test_support::Picture;
using test_support::same_picture;

constexpr int before_chapter = reads_before(4);
constexpr int chapter_reads = reads_of(4);  // twelve prompts and the inspection panel's key
constexpr int infotur_read = 12;

constexpr int green = 2, cyan = 3, magenta = 5, light_grey = 7, light_green = 10, white = 15;

// ---- Geometry of the drawing area and the turtle ----------------------------------

constexpr int area_width = 637, area_height = 460;
int round_half_away(double v) { return static_cast<int>(std::lround(v)); }
int xi(int i) { return round_half_away(area_width * i / 10.0); }
int yi(int i) { return round_half_away(area_height * i / 10.0); }

// A point in turtle coordinates (pixels from the drawing area's corner).
struct Point {
  int x, y;
};
// Where the point is on the screen.
int sx(Point p) { return p.x + 1; }
int sy(Point p) { return p.y + 18; }
std::string where(Point p) { return "(" + std::to_string(sx(p)) + ", " + std::to_string(sy(p)) + ") on screen"; }

const Point centre{round_half_away(area_width / 2.0), round_half_away(area_height / 2.0)};

double radians(double compass) { return compass * std::numbers::pi / 180; }
// r pixels from p along a compass bearing (0 up, 90 right), rounded.
Point toward(Point p, double r, double compass) {
  return {p.x + round_half_away(r * std::sin(radians(compass))), p.y - round_half_away(r * std::cos(radians(compass)))};
}

struct Pose {
  Point at;
  int heading;
};

// An arc the turtle travels about centre: from the bearing `from` (seen from
// the centre) through `sweep` degrees, clockwise when positive.
struct Travel {
  Point centre;
  int radius;
  double from, sweep;
  Point start, end;
  Pose after;
};

Travel travel(Pose pose, int degrees, int radius, bool right) {
  const int side = right ? 1 : -1;
  const double to_centre = pose.heading + side * 90;
  const Point c = toward(pose.at, radius, to_centre);
  const double from = to_centre + 180;
  const double sweep = side * degrees;
  const Point end = toward(c, radius, from + sweep);
  return {c, radius, from, sweep, pose.at, end, {end, ((pose.heading + side * degrees) % 360 + 360) % 360}};
}

// Points of the arc every 5 degrees, leaving out 10 degrees at each end where
// it meets the arcs and lines around it.
std::vector<Point> inner_points(const Travel& t) {
  std::vector<Point> points;
  const double step = t.sweep > 0 ? 5 : -5;
  for (double b = t.from + 2 * step; std::abs(b - t.from) <= std::abs(t.sweep) - 10; b += step)
    points.push_back(toward(t.centre, t.radius, b));
  return points;
}

// Pixels of the segment a-b, leaving out three at each end.
std::vector<Point> inner_points(Point a, Point b) {
  std::vector<Point> points;
  const int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int s = 3; s <= length - 3; ++s)
    points.push_back({a.x + round_half_away((b.x - a.x) * static_cast<double>(s) / length),
                      a.y + round_half_away((b.y - a.y) * static_cast<double>(s) / length)});
  return points;
}

// ---- Reading the screen -------------------------------------------------------------

int at(const Shot& shot, Point p) { return shot.at(sx(p), sy(p)); }

// True when a pixel within one of p has the colour (curves and slanted lines
// may fall a pixel beside the exact point).
bool near(const Shot& shot, int colour, Point p) {
  return count(shot, colour, {sx(p) - 1, sy(p) - 1, sx(p) + 1, sy(p) + 1}) > 0;
}

// Whether p is under the turtle's image (31 x 31 around its position).
bool under_turtle(Point p, Point turtle) { return std::abs(p.x - turtle.x) <= 16 && std::abs(p.y - turtle.y) <= 16; }

// How many of the points away from the turtle have no pixel of the colour near them.
int missing(const Shot& shot, int colour, const std::vector<Point>& points, Point turtle) {
  return static_cast<int>(std::count_if(points.begin(), points.end(), [&](Point p) {
    return !under_turtle(p, turtle) && !near(shot, colour, p);
  }));
}
// How many of the points have a pixel of the colour near them.
int present(const Shot& shot, int colour, const std::vector<Point>& points) {
  return static_cast<int>(
      std::count_if(points.begin(), points.end(), [&](Point p) { return near(shot, colour, p); }));
}

// The turtle's image points along its heading: the light blue inside of its
// triangle lies ahead of its position, not beside it.
testing::AssertionResult turtle_points(const Shot& shot, Pose pose) {
  double sum_x = 0, sum_y = 0;
  int n = 0;
  for (int dy = -15; dy <= 15; ++dy)
    for (int dx = -15; dx <= 15; ++dx)
      if (at(shot, {pose.at.x + dx, pose.at.y + dy}) == light_blue) sum_x += dx, sum_y += dy, ++n;
  if (n < 10) return testing::AssertionFailure() << "no turtle at " << where(pose.at);
  const double ahead_x = std::sin(radians(pose.heading)), ahead_y = -std::cos(radians(pose.heading));
  const double ahead = (sum_x * ahead_x + sum_y * ahead_y) / n;
  const double beside = (sum_x * ahead_y - sum_y * ahead_x) / n;
  if (ahead >= 2 && std::abs(beside) < ahead / 1.5) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the turtle at " << where(pose.at) << " does not point to heading "
                                     << pose.heading << ": its inside lies " << ahead << " ahead, " << beside
                                     << " beside";
}

// ---- The run -------------------------------------------------------------------------

const Run& whole_run() { return shared_run("cercles", answers(before_chapter + chapter_reads)); }

// The screen at the chapter's n-th key read (1..13).
Shot at_read(int n) { return whole_run().shot(before_chapter + n); }

// ---- The chain of arcs -----------------------------------------------------------------

struct ArcStage {
  int degrees, radius;
  bool right;
  int colour;
  bool end_line, start_line, chord;  // centre to the new position, centre to the old one, chord
};

// The six stages; the last arc has the radius xi[1], whatever its code line says.
const std::array<ArcStage, 6> arc_stages{{
    {90, xi(1), true, red, false, false, false},
    {180, round_half_away(xi(1) / 2.0), false, blue, false, false, false},
    {270, xi(1), true, cyan, true, false, false},
    {90, yi(2), false, green, true, true, false},
    {45, yi(2), false, magenta, false, false, true},
    {270, xi(1), true, light_grey, true, true, true},
}};

// The arcs of the chain, from the lower left of the drawing area heading up.
std::array<Travel, 6> chain() {
  std::array<Travel, 6> arcs;
  Pose pose{{xi(2), yi(8)}, 0};
  for (std::size_t k = 0; k < arcs.size(); ++k) {
    arcs[k] = travel(pose, arc_stages[k].degrees, arc_stages[k].radius, arc_stages[k].right);
    pose = arcs[k].after;
  }
  return arcs;
}

TEST(ArcChain, EachStageAddsItsArcInItsColour) {
  const auto arcs = chain();
  for (int k = 1; k <= 6; ++k) {
    const Travel& arc = arcs[k - 1];
    const int colour = arc_stages[k - 1].colour;
    const auto points = inner_points(arc);
    const auto shot = at_read(k);
    SCOPED_TRACE(shot.path());
    EXPECT_EQ(missing(shot, colour, points, arc.after.at), 0) << "arc " << k << " about " << where(arc.centre);
    if (k > 1) {
      EXPECT_EQ(present(at_read(k - 1), colour, points), 0) << "arc " << k << " before its stage";
    }
    EXPECT_TRUE(turtle_points(shot, arc.after)) << "after arc " << k;
  }
  // Worked by hand: the last arc turns about (457, 286), 64 to the lower right
  // of (412, 241), and ends at (412, 331) with heading 315.
  EXPECT_EQ(arcs[5].centre.x, 457);
  EXPECT_EQ(arcs[5].centre.y, 286);
  EXPECT_EQ(arcs[5].end.x, 412);
  EXPECT_EQ(arcs[5].end.y, 331);
  EXPECT_EQ(arcs[5].after.heading, 315);
  // Its radius is xi[1], not the xi[2] of its code line.
  const auto last = at_read(6);
  for (Point extreme : {Point{457 + 64, 286}, Point{457, 286 + 64}, Point{457, 286 - 64}})
    EXPECT_EQ(at(last, extreme), light_grey) << where(extreme);
}

TEST(ArcChain, ConstructionLinesFollowTheFlagsOfEachStage) {
  const auto arcs = chain();
  const auto final_arcs = at_read(6);
  for (int k = 1; k <= 6; ++k) {
    const Travel& arc = arcs[k - 1];
    const ArcStage& stage = arc_stages[k - 1];
    const struct {
      const char* name;
      bool drawn;
      Point from, to;
    } lines[] = {{"centre to end", stage.end_line, arc.centre, arc.end},
                 {"centre to start", stage.start_line, arc.centre, arc.start},
                 {"chord", stage.chord, arc.start, arc.end}};
    for (const auto& line : lines) {
      const auto points = inner_points(line.from, line.to);
      const std::string what = "stage " + std::to_string(k) + ", " + line.name + " " + where(line.from) + "-" +
                               where(line.to);
      if (line.drawn) {
        EXPECT_EQ(missing(at_read(k), stage.colour, points, arc.after.at), 0) << what;
        if (k > 1) {
          EXPECT_EQ(present(at_read(k - 1), stage.colour, points), 0) << what << " before its stage";
        }
      } else {
        EXPECT_EQ(present(final_arcs, stage.colour, points), 0) << what << " is not drawn";
      }
    }
  }
}

// At every stage the drawing area shows the arcs so far, their construction
// lines and the turtle at the end of the chain, and nothing else: no line from
// where the chapter's title left the turtle.
TEST(ArcChain, NothingButTheChainAndTheTurtleIsLit) {
  constexpr Rect area{1, 18, 638, 478};
  for (int k = 1; k <= 6; ++k) {
    test_support::Walker turtle(xi(2), yi(8), 0, {1, 18});
    Picture expected = test_support::drawn_alone([&] {
      graph::setviewport(area.left, area.top, area.right, area.bottom, true);
      turtle.draw();
      for (int stage = 0; stage < k; ++stage) {
        const ArcStage& s = arc_stages[static_cast<std::size_t>(stage)];
        turtle.marks(s.end_line, s.start_line, s.chord);
        s.right ? turtle.arc_right(s.degrees, s.radius, s.colour) : turtle.arc_left(s.degrees, s.radius, s.colour);
      }
    });
    test_support::put_turtle(expected, test_support::turtle_image_for(turtle.heading()), turtle.at().x,
                             turtle.at().y, area);
    // The arc's closing jump plots its end point while the image is on: that
    // pixel shows the arc's colour, not the image over it.
    expected.set(turtle.at().x, turtle.at().y, arc_stages[static_cast<std::size_t>(k - 1)].colour);
    EXPECT_TRUE(same_picture(at_read(k), expected, {1, 18, 638, 402})) << "stage " << k;
  }
}

// ---- The code in the pane ------------------------------------------------------------

TEST(Cercles, ThePaneShowsTheCodeOfEachStep) {
  using Lines = std::array<std::string_view, 4>;
  const Lines first_arc{"pu;", "arcr(90,xi[1],4);  (arc,radius,color)", "Rem.: arcr or arcl exécutent pendown"_cp437,
                        ""};
  const Lines left_antenna{"turnleft(60);forwd(100);", "circlel(20,getcolor);back(100);", "turnright(30);back(200);",
                           "origin;"};
  const Lines inspection{"hideturtle;", "infotur;", "", ""};
  const std::array<Lines, chapter_reads> pane{{
      first_arc,
      {first_arc[0], first_arc[1], first_arc[2], "arcl(180,round(xi[1]/2),1);"},
      {"endstartcoords(true,false,false);", "(end-center coord,start-ctr coord,coord)",
       "Abréviation: escs(parameters);"_cp437, "arcr(270,xi[1],3);"},
      {"escs(true,true,false); (end,start,coord)", "arcl(90,yi[2],2);", "", ""},
      {"escs(false,false,true);(end,start,coord)", "arcl(45,yi[2],5);", "", ""},
      {"escs(true,true,true); (end,start,coord)", "arcr(270,xi[2],7);", "", ""},
      {"showturtle;", "pendown;", "circler(ray,color);", "hideturtle;"},
      {"escs(false,false,false);", "arcl(arcttl,radius,col);  9 times", "escs(false,false,true);",
       "arcl(arcttl,radius,col)   1 time"},
      {"pause:=200;showturtle;forwd(100);", "turnright(30);forwd(100);", "circler(20,getcolor);back(100);", ""},
      left_antenna,
      left_antenna,
      inspection,
      inspection,
  }};
  for (int n = 1; n <= chapter_reads; ++n) {
    const auto shot = at_read(n);
    SCOPED_TRACE(shot.path());
    // Inside the pane's yellow outline (272, 415)-(607, 463), below the red
    // label box that ends at y = 418: the lines from (280, 420), 10 pixels
    // apart, yellow on blue.
    const Rect lines{273, 419, 606, 462};
    const Picture expected = drawn_alone([&] {
      draw_box(lines, blue);
      for (int k = 0; k < 4; ++k) draw_text(280, 420 + 10 * k, pane[n - 1][k], yellow);
    });
    EXPECT_TRUE(same_picture(shot, expected, lines)) << "read " << n;
  }
}

// ---- The butterfly --------------------------------------------------------------------

TEST(Butterfly, RightWingTenCirclesThroughTheTurtle) {
  const auto wing = at_read(7);
  SCOPED_TRACE(wing.path());
  // Circle i has radius 10 i about the point 10 i to the right of the turtle.
  for (int i = 1; i <= 10; ++i) {
    for (Point p : {Point{centre.x + 20 * i, centre.y}, Point{centre.x + 10 * i, centre.y - 10 * i},
                    Point{centre.x + 10 * i, centre.y + 10 * i}})
      EXPECT_EQ(at(wing, p), i) << "circle " << i << " at " << where(p);
  }
  EXPECT_EQ(at(wing, centre), light_green) << "all ten pass through the turtle, the last on top";
  EXPECT_TRUE(all(wing, black, {2, 19, sx(centre) - 1, 400})) << "nothing on the turtle's left";
}

TEST(Butterfly, LeftWingThreeQuarterArcsAndOneChord) {
  const auto wing = at_read(8);
  SCOPED_TRACE(wing.path());
  // Arc i, of radius 10 i about the point 10 i to the left, runs from the turtle
  // over the top and the far side to its lowest point.
  for (int i = 1; i <= 10; ++i) {
    for (Point p : {Point{centre.x - 20 * i, centre.y}, Point{centre.x - 10 * i, centre.y - 10 * i}})
      EXPECT_EQ(at(wing, p), i) << "arc " << i << " at " << where(p);
  }
  // The chord of the radius-100 arc, from the turtle down to the arc's end; the
  // other arcs end on it.
  for (int k = 0; k <= 100; ++k) {
    const Point p{centre.x - k, centre.y + k};
    EXPECT_EQ(at(wing, p), light_green) << "chord at " << where(p);
  }
  // The quarter of every circle between the chord and the line below the
  // turtle is left out.
  for (int down = 3; down <= 100; ++down)
    EXPECT_TRUE(all(wing, black, {sx(centre) - down + 2, sy(centre) + down, sx(centre) - 1, sy(centre) + down}))
        << "row " << sy(centre) + down;
  // No radius is drawn: the turtle's row crosses only the circles' far sides,
  // and the line down from the last centre is missing between arcs 7 and 8.
  for (int x = centre.x - 99; x < centre.x; ++x) {
    const int offset = centre.x - x;
    const int expected = offset % 20 == 0 ? offset / 20 : black;
    EXPECT_EQ(at(wing, {x, centre.y}), expected) << where({x, centre.y});
  }
  EXPECT_TRUE(all(wing, black, {sx(centre) - 100, sy(centre) + 67, sx(centre) - 100, sy(centre) + 73}));
  EXPECT_EQ(at(wing, {centre.x + 200, centre.y}), light_green) << "the right wing stays";
}

// The body and the antennae, from the centre with heading 0.
struct Antennae {
  Point top = toward(centre, 100, 0);
  Point right_tip = toward(top, 100, 30);
  Point right_circle = toward(right_tip, 20, 30 + 90);
  Point left_tip = toward(top, 100, -30);
  Point left_circle = toward(left_tip, 20, -30 - 90);
  Point tail = toward(centre, 100, 180);
};

std::vector<Point> circle_extremes(Point c) {
  return {{c.x + 20, c.y}, {c.x - 20, c.y}, {c.x, c.y + 20}, {c.x, c.y - 20}};
}

TEST(Butterfly, BodyAndRightAntennaThenLeftAntennaAndTail) {
  const Antennae a;
  // The circles touch the antennae's tips, beside them.
  EXPECT_NEAR(std::hypot(a.right_circle.x - a.right_tip.x, a.right_circle.y - a.right_tip.y), 20, 1);
  EXPECT_GT(a.right_circle.x, a.right_tip.x);
  EXPECT_LT(a.left_circle.x, a.left_tip.x);

  // All in the colour the pane leaves, coul[14]: yellow.
  const auto body = at_read(9);
  SCOPED_TRACE(body.path());
  EXPECT_EQ(missing(body, yellow, inner_points(centre, a.top), a.top), 0) << "body";
  EXPECT_EQ(missing(body, yellow, inner_points(a.top, a.right_tip), a.top), 0) << "right antenna";
  EXPECT_EQ(missing(body, yellow, circle_extremes(a.right_circle), a.top), 0) << "circle at " << where(a.right_circle);
  EXPECT_EQ(present(body, yellow, circle_extremes(a.left_circle)), 0) << "no left antenna yet";
  EXPECT_EQ(present(body, yellow, inner_points(centre, a.tail)), 0) << "no tail yet";
  EXPECT_TRUE(turtle_points(body, {a.top, 30})) << "back at the top of the body";

  const auto tail = at_read(10);
  SCOPED_TRACE(tail.path());
  EXPECT_EQ(missing(tail, yellow, inner_points(a.top, a.left_tip), centre), 0) << "left antenna";
  EXPECT_EQ(missing(tail, yellow, circle_extremes(a.left_circle), centre), 0) << "circle at " << where(a.left_circle);
  EXPECT_EQ(missing(tail, yellow, inner_points(centre, a.tail), centre), 0) << "tail";
  EXPECT_EQ(at(tail, toward(a.tail, 2, 180)), black) << "the tail is 100 long";
  EXPECT_EQ(missing(tail, yellow, inner_points(centre, a.top), centre), 0) << "body";
}

TEST(Butterfly, ExplanationPanel) {
  const std::string_view first = "arcr, arcl, endstartcoords, cercler, cerclel, (ellipsehl,hr,dl,dr,r,l ";
  const std::string_view second = "Voir +loin) sont des applications des fonctions graph. de tortel_graph.";
  // The box: half a tenth in from the left, from 0.6 to 1.2 tenths below the
  // seventh tenth of the area's height, as wide as nine tenths of its width.
  const Rect box{round_half_away(0.5 * xi(1)), round_half_away(yi(7) + 0.6 * yi(1)),
                 round_half_away(xi(9) + 0.5 * xi(1)), round_half_away(yi(7) + 1.2 * yi(1))};
  const int text_x = box.left + round_half_away(0.05 * xi(1));
  const int first_y = box.top + round_half_away(0.1 * yi(1)), second_y = box.top + round_half_away(0.33 * yi(1));
  const auto panel = at_read(11);
  SCOPED_TRACE(panel.path());
  EXPECT_TRUE(outline(panel, yellow, box));
  EXPECT_TRUE(all(panel, light_red, {box.right + 1, box.top + 5, box.right + 6, box.bottom + 5})) << "shadow";
  EXPECT_TRUE(all(panel, light_red, {box.left + 6, box.bottom + 1, box.right + 6, box.bottom + 5})) << "shadow";
  const Rect inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  const Picture expected = drawn_alone([&] {
    draw_box(inside, light_blue);
    draw_text(text_x, first_y, first, yellow);
    draw_text(text_x, second_y, second, yellow);
  });
  EXPECT_TRUE(same_picture(panel, expected, inside));
  // The second line ends inside the frame, with a column of face to spare.
  const auto ink = bounds(panel, yellow, {inside.left, second_y, inside.right, second_y + 7});
  ASSERT_TRUE(ink.has_value());
  EXPECT_LT(text_x + 8 * static_cast<int>(second.size()), box.right);
  EXPECT_LT(ink->right, box.right - 1);
  EXPECT_TRUE(all(panel, light_blue, {box.right - 1, second_y, box.right - 1, second_y + 7}));
  // The butterfly above is untouched.
  EXPECT_EQ(at(panel, toward(centre, 100, 180)), yellow);
}

TEST(Butterfly, InspectionPanelShowsTheTurtleAtTheCentre) {
  const auto panel = at_read(infotur_read);
  SCOPED_TRACE(panel.path());
  // Face (0, 0)-(320, 53) with a red shadow 6 right and 5 down, a white frame
  // and white lines: the turtle hidden at the centre, heading 0, pen down, the
  // pane's yellow as the colour.
  const std::string position = "xcor=" + std::to_string(centre.x) + " ycor=" + std::to_string(centre.y) + " heading=0";
  EXPECT_TRUE(all(panel, red, {321, 5, 326, 58})) << "shadow";
  EXPECT_TRUE(all(panel, red, {6, 54, 320, 58})) << "shadow";
  const Rect face{0, 0, 320, 53};
  const Picture expected = drawn_alone([&] {
    draw_box(face, blue);
    graph::setcolor(white);
    graph::rectangle(1, 1, 319, 52);
    draw_text(5, 5, "About turtle:", white);
    draw_text(5, 10, "─────────────"_cp437, white);
    draw_text(5, 17, position, white);
    draw_text(5, 29, "pen=true color=14 turtle=false", white);
    draw_text(5, 41, "Press any key to continue ...", white);
  });
  EXPECT_TRUE(same_picture(panel, expected, face));

  const auto after = at_read(infotur_read + 1);
  SCOPED_TRACE(after.path());
  EXPECT_TRUE(all(after, black, {0, 0, 326, 58})) << "the panel's place is left blank";
}

TEST(Cercles, EndsAfterThirteenReadsWithThePaneRemoved) {
  const demotest::Run& run = whole_run();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), before_chapter + chapter_reads);
}

// ---- Pace and keys -------------------------------------------------------------------

// How many reads a run makes when, after `answered` reads, a key comes ms later
// and Escape after it: a key that lands before the next prompt is thrown away.
int reads_with_key_after(int answered, int ms) {
  return demotest::reads_with_key_after("cercles-" + std::to_string(answered), answers(before_chapter + answered), ms);
}

TEST(CerclesPace, WingsAtOnceThenTheBodyAndAntennaeAt200MsAStep) {
  // The arcs and the wings take no time at all.
  for (int answered : {0, 5, 6, 7}) EXPECT_EQ(reads_with_key_after(answered, 1), before_chapter + answered + 2);
  // Body and right antenna: forwrd, turnright, forwrd, back, 800 ms.
  EXPECT_EQ(reads_with_key_after(8, 700), before_chapter + 9);
  EXPECT_EQ(reads_with_key_after(8, 900), before_chapter + 10);
  // Left antenna and tail: turnleft, forwrd, back, turnright, back, origin, 1200 ms.
  EXPECT_EQ(reads_with_key_after(9, 1100), before_chapter + 10);
  EXPECT_EQ(reads_with_key_after(9, 1300), before_chapter + 11);
}

// Escape at each read is tried by the shell's tests; here, what the chapter
// adds: the program ends with the pane still shown, and an extended key answers
// the prompt before the inspection panel with its zero and the panel with its
// second code at once.
TEST(CerclesKeys, EscapeLeavesThePaneAndAnExtendedKeyAnswersThePanelToo) {
  struct Case {
    int read;            // the chapter's read that gets the first key after the plain ones
    std::string keys;    // typed from that read on
    int reads;           // key reads of the whole run
    bool pane_left;      // the program ended with the pane on the screen
  };
  const Case cases[] = {{1, "{ESC}xxx", before_chapter + 1, true},
                        {infotur_read - 1, "{F1}{ESC}", before_chapter + chapter_reads, true}};
  for (const Case& c : cases) {
    const std::string name = "cercles-escape-" + std::to_string(c.read) + "-" + std::to_string(c.keys.size());
    const auto run = run_demo(name, answers(before_chapter + c.read - 1) + c.keys);
    SCOPED_TRACE(name);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.key_reads(), c.reads);
    EXPECT_EQ(run.err, "");
    const auto last = run.final_shot();
    EXPECT_EQ(count(last, red, PROMPT_BOX), 0) << "the prompt is painted out";
    EXPECT_EQ(pane_line_shown(last, 1), c.pane_left);
  }
}

}  // namespace
