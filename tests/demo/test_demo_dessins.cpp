// The non-recursive drawings chapter as the user sees it at its ten key reads:
// the rosette and the crown of squares, the six ellipses with their calls in the
// pane, the wave of ellipses and the spirals of circles, each stopped by a key.
//
// Positions are worked out here from the chapter's formulas with a turtle of
// our own; the random choices from the generator that crt.h documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"
#include "documented_random.h"
#include "fresh_screen.h"
#include "turtle_geometry.h"
#include "turtle_walker.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace {

using namespace demotest;
using namespace cp437::literals;
using test_support::Picture;
using test_support::same_picture;

constexpr int before_chapter = reads_before(6);
constexpr int chapter_reads = reads_of(6);  // eight prompts and the keys that stop the two animations

// Headless with --speed max, drawing takes no time and each keyboard poll that
// finds nothing one millisecond: after {WAIT n} an animation that polls after
// every figure stops after n figures.
std::string stop_after(int figures, const std::string& key) { return "{WAIT " + std::to_string(figures) + "}" + key; }

// The answers up to the wave, which then runs.
std::string up_to_the_wave() { return answers(before_chapter + 8); }

constexpr int white = 15;
constexpr int light_cyan = 11;

// ---- The turtle, as the formulas move it ----------------------------------------

using graph::Point;

// The turtle window is the drawing area (1, 18)-(638, 478) below the title bar.
Point on_screen(Point p) { return {p.x + 1, p.y + 18}; }

// Sine and cosine of whole degrees, exact where they are 0, 1/2 or 1.
struct Direction {
  double c, s;
};
double snapped(double v) {
  for (double exact : {0.0, 0.5, 1.0})
    if (std::fabs(std::fabs(v) - exact) < 1e-9) return std::copysign(exact, v);
  return v;
}
Direction direction(int degrees) {
  const double a = degrees * std::acos(-1.0) / 180.0;
  return {snapped(std::cos(a)), snapped(std::sin(a))};
}
int rounded(double v) { return static_cast<int>(std::lround(v)); }

using test_support::Walker;

// A turtle in the drawing area, at window pixels (x, y).
Walker in_area(int x, int y, int heading) { return Walker(x, y, heading, {1, 18}); }

// The centre of the drawing area, where titre leaves the turtle: 637 / 2 and 460 / 2.
Walker at_centre() { return in_area(319, 230, 0); }

// ---- Random choices -----------------------------------------------------------

using Generator = test_support::DocumentedRandom;

// What a seed makes of the first spiral (and of the wave's first colour, which
// is drawn first from the same seed): both animations seed the generator anew.
struct FirstRound {
  int colour, mode, k;
};
FirstRound first_round(std::uint64_t seed) {
  Generator g(seed);
  const int colour = g.below(14) + 1;
  const int mode = g.below(3) + 1;
  const int k = g.below(10) + 10;
  return {colour, mode, k};
}

// ---- Screens --------------------------------------------------------------------

const std::string_view spirals_hint = "Une touche... ou ESC";
// The hint sits on the left of the red title bar: (5, 4), 20 characters.
testing::AssertionResult hint_shown(const Shot& shot) { return text_at(shot, 5, 4, spirals_hint, yellow); }
bool hint_removed(const Shot& shot) { return all(shot, red, {5, 4, 5 + 8 * 20 - 1, 11}); }

// The screen at the first key read after the chapter, or at the end of the
// program when nothing reads the keyboard after it.
Shot after_chapter(const Run& run) {
  const int last = before_chapter + chapter_reads;
  return run.key_reads() > last ? run.shot(last + 1) : run.final_shot();
}

// The turtle's image covers at most 15 pixels on each side of its position.
bool under_turtle(Point p, Point turtle) { return std::abs(p.x - turtle.x) <= 15 && std::abs(p.y - turtle.y) <= 15; }

constexpr Rect drawing_area{1, 18, 638, 478};
bool in_drawing_area(Point p) {
  return p.x >= drawing_area.left && p.x <= drawing_area.right && p.y >= drawing_area.top && p.y <= drawing_area.bottom;
}
// The drawing area above the key prompt box (whose shadow is blue).
constexpr Rect above_prompt{1, 18, 638, 410};
// The drawing area below the hint box, where the wave runs.
constexpr Rect below_hint{1, 66, 638, 478};

// ---- The run most tests look at ---------------------------------------------------

constexpr std::uint64_t seed = 5;
constexpr int wave_figures = 30;
constexpr int spiral_figures = 12;

const Run& whole_run() {
  static const Run run =
      run_demo("dessins", up_to_the_wave() + stop_after(wave_figures, "x") + stop_after(spiral_figures, "x"),
               {"--seed", std::to_string(seed)});
  return run;
}

// The screen at the chapter's n-th key read (1..10).
Shot at_read(int n) { return whole_run().shot(before_chapter + n); }

// ---- Squares ----------------------------------------------------------------------

// The corners of the polygon of 4 sides of side steps walked from the turtle,
// turning right or left; the turtle comes back with its heading.
std::vector<Point> square(const Walker& from, int side, bool right) {
  Walker w = from;
  std::vector<Point> corners;
  for (int n = 0; n < 4; ++n) {
    corners.push_back(w.at());
    w.forward(side);
    right ? w.turn_right(90) : w.turn_left(90);
  }
  return corners;
}

Rect box_of(const std::vector<Point>& points) {
  Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

// Checks that the pixels found span exactly the expected rectangle.
void expect_span(const std::optional<Rect>& found, Rect expected) {
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->left, expected.left);
  EXPECT_EQ(found->right, expected.right);
  EXPECT_EQ(found->top, expected.top);
  EXPECT_EQ(found->bottom, expected.bottom);
}

TEST(Dessins, TheRosetteOf24SquaresAroundTheCentre) {
  const auto shot = at_read(1);
  SCOPED_TRACE(shot.path());
  EXPECT_TRUE(text_at(shot, 192, 4, "Quelques dessins (non récursifs)"_cp437, yellow));

  // Squares of side yscr[2] = 96 in blue, each turned 15 degrees on.
  Walker turtle = at_centre();
  std::vector<Point> corners;
  for (int n = 0; n < 24; ++n) {
    for (const Point& corner : square(turtle, 96, true)) {
      corners.push_back(corner);
      if (under_turtle(corner, at_centre().at())) continue;
      EXPECT_EQ(shot.at(corner.x, corner.y), blue) << "square " << n + 1 << " corner " << corner.x << "," << corner.y;
    }
    turtle.turn_right(15);
  }
  // Nothing else is blue above the key prompt box.
  expect_span(bounds(shot, blue, above_prompt), box_of(corners));
  // The turtle is shown back at the centre, (320, 248) on the screen.
  EXPECT_GT(count(shot, light_blue, {305, 233, 335, 263}), 0);
}

TEST(Dessins, TheCrownOfGrowingSquaresOnA24SidedPolygon) {
  const auto shot = at_read(2);
  SCOPED_TRACE(shot.path());
  // The drawing area was cleared: the rosette has gone.
  EXPECT_EQ(count(shot, blue, above_prompt), 0);

  Walker turtle = at_centre();
  std::vector<Point> corners;
  for (int i = 1; i <= 24; ++i) {
    for (const Point& corner : square(turtle, 3 * i + 48, false)) {
      EXPECT_TRUE(in_drawing_area(corner)) << "the crown fits the drawing area";
      corners.push_back(corner);
    }
    turtle.turn_right(15);
    turtle.forward(20);
  }
  // The turtle is shown where the walk ends; its image covers 31 x 31 pixels.
  const Point end = turtle.at();
  EXPECT_GT(count(shot, light_blue, {end.x - 15, end.y - 15, end.x + 15, end.y + 15}), 0);
  for (const Point& corner : corners) {
    if (under_turtle(corner, end)) continue;
    EXPECT_EQ(shot.at(corner.x, corner.y), red) << "corner " << corner.x << "," << corner.y;
  }
  // Red stops at the outermost corners (the prompt box's red face aside).
  expect_span(bounds(shot, red, {150, 18, 638, 478}), box_of(corners));
  EXPECT_EQ(count(shot, red, {1, 18, 149, 418}), 0);
}

// ---- Ellipses -----------------------------------------------------------------------

// An ellipse call as the pane shows it, where its centre lies from the turtle,
// and parametric angles (counter-clockwise from three o'clock) on and off its arc.
struct EllipseCase {
  int read;
  std::string_view line;
  Point turtle;          // screen pixels
  Point centre_offset;   // from the turtle
  int rx, ry, colour;
  std::vector<int> drawn, missing;
};

// The turtle stands yi[2] = 92 above the centre, then yi[3] = 138 below that.
constexpr Point high{320, 248 - 92};
constexpr Point low{320, 248 - 92 + 138};

const std::vector<EllipseCase>& ellipse_cases() {
  static const std::vector<EllipseCase> cases{
      // Lowest point at the turtle: all but the lower right quarter.
      {3, "ellipsehl(270,50,25,9)", high, {0, -25}, 50, 25, light_blue, {0, 90, 180, 225, 250}, {300, 315, 330}},
      // All but the lower left quarter.
      {4, "ellipsehr(270,25,50,11)", high, {0, -50}, 25, 50, light_cyan, {0, 90, 180, 290, 315}, {210, 225, 240}},
      // Highest point at the turtle: the left half.
      {5, "ellipsedl(180,50,20,9)", high, {0, 20}, 50, 20, light_blue, {120, 180, 225, 270}, {300, 0, 45}},
      // The right half.
      {6, "ellipsedr(180,20,50,11)", high, {0, 50}, 20, 50, light_cyan, {270, 315, 0, 45}, {135, 180, 225}},
      // Leftmost point at the turtle: the whole ellipse.
      {7, "ellipser(360,60,20,15)", low, {60, 0}, 60, 20, white, {0, 45, 90, 135, 225, 270, 315}, {}},
      // Rightmost point at the turtle: the whole circle.
      {8, "ellipsel(360,40,40,15)", low, {-40, 0}, 40, 40, white, {45, 90, 135, 180, 225, 270, 315}, {}},
  };
  return cases;
}

// The pixel nearest the point of the ellipse at a parametric angle, or a
// neighbour: the rasterizer may step one pixel beside the exact curve.
bool near_colour(const Shot& shot, Point p, int colour) {
  return count(shot, colour, {p.x - 1, p.y - 1, p.x + 1, p.y + 1}) > 0;
}
Point on_ellipse(const EllipseCase& c, int angle) {
  const Direction d = direction(angle);
  return {c.turtle.x + c.centre_offset.x + rounded(c.rx * d.c), c.turtle.y + c.centre_offset.y - rounded(c.ry * d.s)};
}

TEST(Dessins, EachEllipseRoutineThroughTheTurtle) {
  for (const EllipseCase& c : ellipse_cases()) {
    const auto shot = at_read(c.read);
    SCOPED_TRACE(std::string(c.line) + " at " + shot.path());
    // The extreme points on the arc (the turtle's own lies under its image):
    // with the turtle they fix an ellipse through it, its centre and semi-axes.
    for (int angle : c.drawn) {
      const Point p = on_ellipse(c, angle);
      if (p.x == c.turtle.x && p.y == c.turtle.y) continue;
      if (angle % 90 == 0) {
        EXPECT_EQ(shot.at(p.x, p.y), c.colour) << "extreme point at " << angle;
      } else {
        EXPECT_TRUE(near_colour(shot, p, c.colour)) << "drawn at " << angle;
      }
    }
    for (int angle : c.missing)
      EXPECT_FALSE(near_colour(shot, on_ellipse(c, angle), c.colour)) << "not drawn at " << angle;
    // The turtle stays shown where it stands.
    EXPECT_GT(count(shot, light_blue, {c.turtle.x - 5, c.turtle.y - 15, c.turtle.x + 5, c.turtle.y}), 0);
  }
}

TEST(Dessins, ThePaneLinesAccumulateThenStartAgain) {
  const auto& cases = ellipse_cases();
  for (const EllipseCase& c : cases) {
    const auto shot = at_read(c.read);
    SCOPED_TRACE(shot.path());
    // Reads 3 to 6 add a line each; the pane is emptied before reads 7 and 8,
    // which show their call alone on the first line.
    const int line = c.read <= 6 ? c.read - 2 : 1;
    for (int k = 1; k <= 4; ++k) {
      const bool shown = k <= line;
      EXPECT_EQ(pane_line_shown(shot, k), shown) << "read " << c.read << ", line " << k;
      if (!shown) continue;
      const EllipseCase& call = c.read <= 6 ? cases[static_cast<std::size_t>(k - 1)] : c;
      EXPECT_TRUE(text_at(shot, 280, 420 + 10 * (k - 1), call.line, yellow)) << call.line;
    }
  }
}

// ---- The wave -----------------------------------------------------------------------

// The turtle's place at each ellipse of the wave's first pass (the ellipse's
// rightmost point) and the ellipse's vertical semi-axis.
struct WaveStep {
  Point turtle;
  int ry;
};
std::vector<WaveStep> first_pass() {
  std::vector<WaveStep> steps;
  Walker turtle = in_area(-6, 287, 0);  // -round(xscr[1] / 10), yscr[6]
  for (int i = 1; i <= 36; ++i) {
    const double ye = (i <= 18 ? i + 38 : 74 - i) * 0.008;
    steps.push_back({turtle.at(), rounded(2 * 48 * ye)});
    turtle.turn_right(5);
    turtle.forward(10);
  }
  return steps;
}
constexpr int wave_rx = 85;  // round(2 * xscr[1] / 1.5)

TEST(Dessins, TheWaveStopsAtTheEllipseDuringWhichTheKeyCame) {
  const auto shot = at_read(9);
  SCOPED_TRACE(shot.path());
  const auto steps = first_pass();
  const WaveStep& last = steps[wave_figures - 1];
  const int colour = shot.at(last.turtle.x, last.turtle.y);
  EXPECT_EQ(colour, first_round(seed).colour) << "the first pass's colour comes from the seed";
  // Each ellipse drawn so far passes through the turtle's place at its step.
  for (int i = 0; i < wave_figures; ++i) {
    if (in_drawing_area(steps[i].turtle)) {
      EXPECT_EQ(shot.at(steps[i].turtle.x, steps[i].turtle.y), colour) << "ellipse " << i + 1;
    }
  }
  // The last one: 85 to the left and its height above and below its centre.
  const Point centre{last.turtle.x - wave_rx, last.turtle.y};
  EXPECT_EQ(shot.at(centre.x - wave_rx, centre.y), colour);
  EXPECT_EQ(shot.at(centre.x, centre.y - last.ry), colour);
  EXPECT_EQ(shot.at(centre.x, centre.y + last.ry), colour);
  // Nothing lies right of the last ellipse drawn: the wave stopped there.
  const auto wave = bounds(shot, colour, below_hint);
  ASSERT_TRUE(wave.has_value());
  EXPECT_EQ(wave->right, last.turtle.x);
  EXPECT_EQ(count(shot, colour, {last.turtle.x + 1, 66, 638, 478}), 0);
}

TEST(Dessins, TheKeyHintBoxStaysAndThePaneIsWipedAfterTheWave) {
  const auto shot = at_read(9);
  SCOPED_TRACE(shot.path());
  // A red box (496, 24)-(624, 60) with a yellow outline and a blue shadow 6
  // right and 5 down.
  EXPECT_TRUE(outline(shot, yellow, {496, 24, 623, 60}));
  EXPECT_TRUE(all(shot, red, {624, 24, 624, 60})) << "the face right of the outline";
  EXPECT_TRUE(all(shot, red, {497, 25, 622, 27}));
  EXPECT_TRUE(all(shot, red, {497, 56, 622, 59}));
  EXPECT_TRUE(all(shot, blue, {625, 29, 630, 65})) << "shadow, right";
  EXPECT_TRUE(all(shot, blue, {502, 61, 630, 65})) << "shadow, bottom";
  EXPECT_EQ(count(shot, blue, {625, 24, 630, 28}), 0) << "the shadow starts 5 down";
  EXPECT_TRUE(all(shot, black, {631, 18, 638, 70}));
  // The last line's trailing space reaches the box's outline.
  EXPECT_TRUE(texts_at(shot, {{499, 28, "Press. 1 touche"}, {499, 38, "pour la suite"}, {499, 48, "(ESC = Abandon) "}},
                       yellow, {}, std::nullopt, [] { graph::rectangle(496, 24, 623, 60); }));
  // The key that stopped the wave is read with the pane already wiped and no
  // key prompt box.
  EXPECT_TRUE(all(shot, black, {272, 403, 615, 469}));
  EXPECT_TRUE(all(shot, black, {15, 419, 149, 460}));
}

// ---- The spirals ------------------------------------------------------------------------

// The circles of a spiral's first round, centre and radius on the screen.
struct Circle {
  Point centre;
  int r;
};
std::vector<Circle> first_spiral(const FirstRound& round, int circles) {
  const int k = round.k;
  Walker turtle = in_area(219 + 20 * (k - 10), 130 + 10 * (k - 10), 36 * (k - 10));  // 100 up and left, then shifted
  std::vector<Circle> result;
  for (int i = 1; i <= circles; ++i) {
    const int r = rounded(i + 48 / 5.0);
    result.push_back({on_screen(turtle.circle_centre(r, round.mode != 3)), r});
    if (round.mode == 3) {
      turtle.turn_left(5);
      turtle.forward(rounded(i * i / (500.0 * k)));
    } else {
      turtle.turn_right(5);
      turtle.back(rounded(i * i / (50.0 * k)));
    }
  }
  return result;
}

// Checks that exactly the first n circles of the spiral are on the screen.
void expect_first_circles(const Shot& shot, const FirstRound& round, int n) {
  SCOPED_TRACE("mode " + std::to_string(round.mode) + ", k " + std::to_string(round.k));
  const auto circles = first_spiral(round, n);
  Rect expected{639, 479, 0, 0};
  for (const Circle& c : circles) {
    EXPECT_EQ(shot.at(c.centre.x, c.centre.y - c.r), round.colour) << "top of the circle of radius " << c.r;
    EXPECT_EQ(shot.at(c.centre.x, c.centre.y + c.r), round.colour) << "bottom of the circle of radius " << c.r;
    expected = {std::min(expected.left, c.centre.x - c.r), std::min(expected.top, c.centre.y - c.r),
                std::max(expected.right, c.centre.x + c.r), std::max(expected.bottom, c.centre.y + c.r)};
  }
  expect_span(bounds(shot, round.colour, drawing_area), expected);
}

TEST(Dessins, TheSpiralsStopAtTheCircleDuringWhichTheKeyCame) {
  const auto shot = at_read(10);
  SCOPED_TRACE(shot.path());
  EXPECT_TRUE(hint_shown(shot));
  // The hint box went with the wave.
  EXPECT_EQ(count(shot, red, {496, 24, 630, 65}), 0);
  expect_first_circles(shot, first_round(seed), spiral_figures);
}

TEST(Dessins, AtTheEndTheHintIsRemovedAndTheSpiralStays) {
  const auto end = after_chapter(whole_run());
  SCOPED_TRACE(end.path());
  EXPECT_TRUE(hint_removed(end));
}

// ---- Animations stopped mid-pass ------------------------------------------------------

// The wave as its formulas draw it, up to the figure during which the key came:
// four chained passes, each drawn in a colour of its own from the generator and
// erased in black along the same path, then back to the start.
void draw_wave(std::uint64_t wave_seed, int figures) {
  graph::setviewport(1, 18, 638, 478, true);
  Generator g(wave_seed);
  int colour = g.below(14) + 1;
  Walker turtle = in_area(-6, 287, 0);
  turtle.draw();
  int drawn = 0;
  // One pass of 36 ellipses from the turtle; false when the key came.
  const auto pass = [&](int ellipse_colour) {
    for (int i = 1; i <= 36; ++i) {
      const double ye = (i <= 18 ? i + 38 : 74 - i) * 0.008;
      graph::setcolor(ellipse_colour);
      graph::ellipse(turtle.x() - wave_rx, turtle.y(), 0, 360, wave_rx, rounded(2 * 48 * ye));
      turtle.pen_up();
      turtle.turn_right(5);
      turtle.forward(10);
      turtle.pen_down();
      if (++drawn == figures) return false;
    }
    return true;
  };
  for (;;) {
    turtle.pen_up();
    int x0 = -6, y0 = 287;
    turtle.jump(x0, y0, 0);
    for (int j = 1; j <= 4; ++j) {
      turtle.jump(x0, y0, 0);
      const int sx = turtle.x(), sy = turtle.y();
      turtle.pen_down();
      if (!pass(colour)) return;
      for (const int previous = colour; colour == previous;) colour = g.below(14) + 1;
      x0 = turtle.x();
      y0 = turtle.y();
      graph::setcolor(black);
      turtle.pen_up();
      turtle.jump(sx, sy, 0);
      turtle.pen_down();
      if (!pass(black)) return;
      turtle.turn_left(5);
      turtle.back(10);
    }
  }
}

// Stopped in the first pass, halfway through erasing it, in the second pass
// and in the second round, the wave shows what its formulas give.
TEST(DessinsAnimations, TheWaveStoppedMidPass) {
  for (int figures : {20, 54, 92, 298}) {
    const auto run = run_demo("dessins-wave-" + std::to_string(figures),
                              up_to_the_wave() + stop_after(figures, "{ESC}"), {"--seed", std::to_string(seed)});
    const auto shot = run.shot(before_chapter + 9);
    const Picture expected = test_support::drawn_alone([&] { draw_wave(seed, figures); });
    EXPECT_TRUE(same_picture(shot, expected, {1, 66, 638, 402})) << figures << " figures";
  }
}

// The spirals as their formulas draw them, up to the circle during which the
// key came: each round drawn in its colour, then unwound in black.
void draw_spirals(std::uint64_t spiral_seed, int figures) {
  graph::setviewport(1, 18, 638, 478, true);
  Generator g(spiral_seed);
  int colour = g.below(14) + 1;
  int drawn = 0;
  for (;;) {
    const int mode = g.below(3) + 1, k = g.below(10) + 10;
    Walker turtle = in_area(219 + 20 * (k - 10), 130 + 10 * (k - 10), 36 * (k - 10));
    turtle.draw();
    const bool right = mode != 3;
    const auto steps = [&](int i) { return rounded(i * i / ((right ? 50.0 : 500.0) * k)); };
    for (int i = 1; i <= 95; ++i) {
      if (colour == 16) colour = 1;
      turtle.circle(rounded(i + 48 / 5.0), right, colour);
      if (right) {
        turtle.turn_right(5);
        turtle.back(steps(i));
      } else {
        turtle.turn_left(5);
        turtle.forward(steps(i));
      }
      if (++drawn == figures) return;
    }
    graph::setcolor(black);
    for (int i = 95; i >= 1; --i) {
      if (right) {
        turtle.forward(steps(i));
        turtle.turn_left(5);
      } else {
        turtle.back(steps(i));
        turtle.turn_right(5);
      }
      turtle.circle(rounded(i + 48 / 5.0), right, black);
      if (++drawn == figures) return;
    }
    ++colour;
  }
}

// Stopped while drawing, while unwinding and in a later round, the spirals
// show what their formulas give.
TEST(DessinsAnimations, TheSpiralsStoppedMidPass) {
  for (int figures : {50, 125, 200, 420}) {
    const auto run = run_demo("dessins-spirals-" + std::to_string(figures),
                              up_to_the_wave() + stop_after(wave_figures, "x") + stop_after(figures, "{ESC}"),
                              {"--seed", std::to_string(seed)});
    const auto shot = run.shot(before_chapter + 10);
    const Picture expected = test_support::drawn_alone([&] { draw_spirals(seed, figures); });
    EXPECT_TRUE(same_picture(shot, expected, drawing_area)) << figures << " figures";
  }
}

// ---- Keys ---------------------------------------------------------------------------------

TEST(DessinsKeys, TenKeyReads) {
  const auto run = run_demo("dessins-reads", answers(before_chapter + chapter_reads));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), before_chapter + chapter_reads);
  EXPECT_TRUE(hint_removed(after_chapter(run)));
}

// What a key that stops an animation leaves for the reads after it.
struct StopCase {
  std::string name;
  std::string keys;  // after the eight prompts
  int reads;         // key reads of the whole run
  int ended_at;      // the chapter's read at which Escape ended the program, or 0
};

TEST(DessinsKeys, KeysThatStopTheAnimations) {
  const int chapter_end = before_chapter + chapter_reads;
  const StopCase cases[] = {
      // A plain key stops each animation and is read by the chapter.
      {"plain", stop_after(wave_figures, "x") + stop_after(spiral_figures, "y"), chapter_end, 0},
      // Escape that stops the wave or the spirals ends the program at once.
      {"escape-wave", stop_after(wave_figures, "{ESC}") + answers(3), chapter_end - 1, 9},
      {"escape-spirals", stop_after(wave_figures, "x") + stop_after(spiral_figures, "{ESC}") + answers(3),
       chapter_end, 10},
      // An extended key that stops the spirals leaves its scan code for the
      // next prompt, past the flush; Escape answers the prompt after that.
      {"extended-spirals", stop_after(wave_figures, "x") + stop_after(spiral_figures, "{F1}") + "{ESC}",
       chapter_end + 2, 0},
  };
  const WaveStep last_ellipse = first_pass()[wave_figures - 1];
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = run_demo("dessins-stop-" + c.name, up_to_the_wave() + c.keys, {"--seed", std::to_string(seed)});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.key_reads(), c.reads);
    // Each animation drew up to its key.
    const auto wave = run.shot(before_chapter + 9);
    EXPECT_EQ(wave.at(last_ellipse.turtle.x, last_ellipse.turtle.y), first_round(seed).colour) << wave.path();
    if (c.reads >= chapter_end) expect_first_circles(run.shot(chapter_end), first_round(seed), spiral_figures);
    if (c.ended_at > 0) {
      // Nothing was drawn after the read that took Escape.
      EXPECT_TRUE(same_picture(run.final_shot(), run.shot(before_chapter + c.ended_at)));
    } else {
      EXPECT_TRUE(hint_removed(after_chapter(run))) << "the chapter ran to its end";
    }
  }
}

TEST(DessinsKeys, AnExtendedKeyThatStopsTheWaveStopsTheSpiralsAtTheirFirstCircle) {
  // F1 gives a zero, read after the wave, and its scan code, which stays
  // pending: the spirals find a key at their first poll, and the read after
  // them takes the scan code. Escape, much later, is left to whatever follows.
  const auto run = run_demo("dessins-extended-wave",
                            up_to_the_wave() + stop_after(wave_figures, "{F1}") + "{WAIT 2000}{ESC}",
                            {"--seed", std::to_string(seed)});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), before_chapter + chapter_reads + 1);
  const auto spirals = run.shot(before_chapter + 10);
  SCOPED_TRACE(spirals.path());
  EXPECT_TRUE(hint_shown(spirals));
  expect_first_circles(spirals, first_round(seed), 1);
  EXPECT_TRUE(hint_removed(after_chapter(run)));
}

// ---- Seeds --------------------------------------------------------------------------------

TEST(DessinsSeeds, TheSameSeedRepeatsTheAnimationsAndAnotherChangesTheSpirals) {
  const std::string keys = up_to_the_wave() + stop_after(150, "x") + stop_after(400, "x");
  const auto first = run_demo("dessins-seed-a", keys, {"--seed", "11"});
  const auto again = run_demo("dessins-seed-b", keys, {"--seed", "11"});
  const auto other = run_demo("dessins-seed-c", keys, {"--seed", "12"});
  for (int read : {9, 10})
    EXPECT_TRUE(same_picture(first.shot(before_chapter + read), again.shot(before_chapter + read))) << "read " << read;
  EXPECT_FALSE(first.shot(before_chapter + 10) == other.shot(before_chapter + 10)) << "another seed, other spirals";
}

}  // namespace
