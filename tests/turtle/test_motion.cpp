// Moves, turns, pen, jumps and paint: positions, the lines they draw, the
// rounding of whole-pixel steps and the 16-bit wrap of positions.
#include <gtest/gtest.h>

#include <vector>

#include "turtle_geometry.h"
#include "turtle_screen.h"

namespace {

using test_support::move_of;
using test_support::wrapped16;
using turtle_test::ink;
using turtle_test::open_screen;
using turtle_test::Picture;
using turtle_test::pixel;
using turtle_test::same_picture;
using turtle_test::screen;

class Motion : public ::testing::Test {
 protected:
  void SetUp() override {
    open_screen();
    // The tests that measure lines look for white ink, so white has to be chosen again after each
    // open_screen within a test.
    graph::setcolor(graph::WHITE);
  }
  // Puts the turtle at (x, y) with heading h without drawing.
  static void jump(int x, int y, int h) {
    // setposxyh draws a line when the pen is down, hence the lifted pen. The pen is down
    // afterwards whatever it was before, so a test that wants it up must lift it after the jump.
    tortel::penup();
    tortel::setposxyh(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::int16_t>(h));
    tortel::pendown();
  }
};

TEST_F(Motion, ForwardAlongTheFourAxesDrawsTheLine) {
  struct Case {
    int heading, x, y;
  };
  for (const Case& c : {Case{0, 100, 50}, Case{90, 150, 100}, Case{180, 100, 150},
                        Case{270, 50, 100}}) {
    open_screen();
    graph::setcolor(graph::WHITE);
    jump(100, 100, c.heading);
    tortel::forwrd(50);
    EXPECT_EQ(tortel::xcor, c.x) << c.heading;
    EXPECT_EQ(tortel::ycor, c.y) << c.heading;
    const auto box = ink(graph::WHITE);
    EXPECT_EQ(box.count, 51) << c.heading;  // both ends included
    // A box that reaches just from one end to the other is one pixel thick, so together with the
    // count of 51 it proves an unbroken straight line.
    EXPECT_EQ(box.left, std::min(100, c.x));
    EXPECT_EQ(box.right, std::max(100, c.x));
    EXPECT_EQ(box.top, std::min(100, c.y));
    EXPECT_EQ(box.bottom, std::max(100, c.y));
  }
}

// At the eight headings where one component of a move is n / 2 an odd n
// rounds as the period library rounded it: toward zero at 30, 120, 210 and
// 300, away from zero at 60, 150, 240 and 330.
TEST_F(Motion, HalfHeadingsMoveAsThePeriodLibraryMoved) {
  struct Case {
    int heading, n, dx, dy;
  };
  // At heading 30 with n = 3 the exact move is (1.5, -2.6) and gives (1, -3), the half going
  // toward zero; at 60 with n = 1 it is (0.87, -0.5) and gives (1, -1), the half going away from
  // it. The cases with n = 10 and n = 100 and the one at heading 10 have no half to settle and
  // round to the nearest pixel.
  for (const Case& c : {Case{30, 1, 0, -1}, Case{60, 1, 1, -1}, Case{120, 1, 1, 0}, Case{150, 1, 1, 1},
                        Case{210, 1, 0, 1}, Case{240, 1, -1, 1}, Case{300, 1, -1, 0}, Case{330, 1, -1, -1},
                        Case{30, 3, 1, -3}, Case{300, 7, -6, -3}, Case{30, 10, 5, -9}, Case{45, 100, 71, -71},
                        Case{10, 1, 0, -1}}) {
    jump(200, 200, c.heading);
    tortel::fd(static_cast<std::int16_t>(c.n));
    EXPECT_EQ(tortel::xcor - 200, c.dx) << "heading " << c.heading << " n " << c.n;
    EXPECT_EQ(tortel::ycor - 200, c.dy) << "heading " << c.heading << " n " << c.n;
  }
}

TEST_F(Motion, BackEndsWhereForwardOfMinusNEnds) {
  // All eight half headings are in the list and each n is odd, so the ties in rounding are
  // compared too. A difference of one pixel between the ways of going back would show here.
  for (int h : {0, 30, 45, 60, 120, 137, 150, 210, 240, 300, 330}) {
    for (int n : {1, 3, 7, 399, 2001}) {
      jump(200, 200, h);
      tortel::back(static_cast<std::int16_t>(n));
      const int back_x = tortel::xcor;
      const int back_y = tortel::ycor;
      jump(200, 200, h);
      tortel::forwrd(static_cast<std::int16_t>(-n));
      EXPECT_EQ(tortel::xcor, back_x) << "heading " << h << " n " << n;
      EXPECT_EQ(tortel::ycor, back_y) << "heading " << h << " n " << n;
      jump(200, 200, h);
      tortel::bk(static_cast<std::int16_t>(n));
      EXPECT_EQ(tortel::xcor, back_x) << "heading " << h << " n " << n;
      EXPECT_EQ(tortel::ycor, back_y) << "heading " << h << " n " << n;
    }
  }
}

TEST_F(Motion, TurnsReduceTheHeading) {
  struct Case {
    int start, right, left, heading;
  };
  // The last two cases are at the ends of the 16-bit range. 32767 is 91 * 360 + 7, so 10 becomes
  // 17, although the plain sum 32777 does not fit in 16 bits. Turning left by -32768 is turning
  // right by 32768, or 8 after reduction, a value that cannot be had by negating within 16 bits.
  for (const Case& c : {Case{0, 725, 0, 5}, Case{5, 0, 10, 355}, Case{90, 360, 0, 90},
                        Case{90, 0, 360, 90}, Case{0, -30, 0, 330}, Case{10, 32767, 0, 17},
                        Case{10, 0, -32768, 18}}) {
    tortel::heading = static_cast<std::int16_t>(c.start);
    // Zero in the table means no call in that direction, so each case tests a single turn.
    if (c.right != 0) tortel::tr(static_cast<std::int16_t>(c.right));
    if (c.left != 0) tortel::tl(static_cast<std::int16_t>(c.left));
    EXPECT_EQ(tortel::heading, c.heading) << c.start << " +" << c.right << " -" << c.left;
  }
}

TEST_F(Motion, TurningNeverMovesOrDraws) {
  tortel::showturtle();
  const Picture shown = screen("the turtle before the turn");
  // A full turn selects the same image again, so the screen must match exactly.
  tortel::turnright(360);
  EXPECT_TRUE(same_picture(screen(), shown));
  // This turn changes the image while it is shown. Hiding then leaves a blank screen only if the
  // old image was taken off before the new one was put on.
  tortel::turnleft(45);
  tortel::hideturtle();
  EXPECT_EQ(ink().count, 0);
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
}

TEST_F(Motion, ForwardZeroPlotsOnePixel) {
  // The line from a point to itself still has one pixel, as both ends are included.
  tortel::forwrd(0);
  const auto box = ink();
  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(pixel(320, 240), graph::WHITE);
}

TEST_F(Motion, PenUpMovesWithoutDrawing) {
  tortel::pu();
  tortel::fd(80);
  tortel::tr(90);
  tortel::fd(30);
  EXPECT_EQ(ink().count, 0);
  EXPECT_EQ(tortel::xcor, 350);
  EXPECT_EQ(tortel::ycor, 160);
  tortel::pd();
  EXPECT_TRUE(tortel::pen);
}

// A walk of small steps drifts from the ideal circle and spans the pixels the
// rounding gives, the half headings included, ending exactly at the start:
// 121 x 121 pixels for 360 x forwrd(1), 117 x 117 for 72 x forwrd(5).
TEST_F(Motion, CirclesOfSmallStepsSpanWhatTheRoundingGives) {
  struct Case {
    int repeats, step;
    int right, top, bottom;  // relative to the start
  };
  // The rows from -61 to 59 make 121, counting row 0. An ideal circle with a circumference of 360
  // would be about 115 across, so the excess comes from the rounding of the single steps.
  for (const Case& c : {Case{360, 1, 120, -61, 59}, Case{72, 5, 116, -61, 55}}) {
    open_screen();
    graph::setcolor(graph::WHITE);
    for (int k = 0; k < c.repeats; ++k) {
      tortel::forwrd(static_cast<std::int16_t>(c.step));
      // The step serves as length and as angle, and repeats * step is 360 in both cases, so the
      // turns add up to one full circle.
      tortel::turnright(static_cast<std::int16_t>(c.step));
    }
    EXPECT_EQ(tortel::xcor, 320);
    EXPECT_EQ(tortel::ycor, 240);
    EXPECT_EQ(tortel::heading, 0);
    const auto box = ink(graph::WHITE);
    EXPECT_EQ(box.left - 320, 0) << c.step;
    EXPECT_EQ(box.right - 320, c.right) << c.step;
    EXPECT_EQ(box.top - 240, c.top) << c.step;
    EXPECT_EQ(box.bottom - 240, c.bottom) << c.step;
  }
}

TEST_F(Motion, SetposxyhDrawsTheLineWhenThePenIsDown) {
  // From x = 320 to 330 there are 11 pixels with both ends. The heading is reduced as in a turn:
  // -90 becomes 270, and 400 below becomes 40.
  tortel::setposxyh(330, 240, -90);
  EXPECT_EQ(tortel::heading, 270);
  EXPECT_EQ(ink(graph::WHITE).count, 11);
  tortel::spxyh(10, 20, 400);
  EXPECT_EQ(tortel::xcor, 10);
  EXPECT_EQ(tortel::ycor, 20);
  EXPECT_EQ(tortel::heading, 40);
}

TEST_F(Motion, OriginIsTheCentreOfTheTurtleWindow) {
  jump(5, 5, 77);
  // jump has put the pen down, and origin would otherwise draw on its way to the centre.
  tortel::penup();
  tortel::origin();
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 0);
  // Positions count from the window's top left corner and the centre is half its extent, halves
  // up: (638 - 1) / 2 = 318.5 gives 319 and (478 - 18) / 2 gives 230. The pixels checked below are
  // screen positions, so 1 and 18 are added.
  tortel::windturtle(1, 18, 638, 478, false);
  jump(0, 0, 10);
  tortel::org();  // pen down: draws the line from the corner
  EXPECT_EQ(tortel::xcor, 319);
  EXPECT_EQ(tortel::ycor, 230);
  EXPECT_EQ(pixel(1, 18), graph::WHITE);
  EXPECT_EQ(pixel(1 + 319, 18 + 230), graph::WHITE);
}

TEST_F(Motion, PaintFillsAroundTheTurtleAndHidesIt) {
  graph::setcolor(graph::RED);
  graph::rectangle(300, 220, 340, 260);
  tortel::showturtle();
  tortel::hideturtle();
  tortel::showturtle();
  // The image has to be off the screen before the fill starts. Its pixels lie inside the
  // rectangle, and any that stayed would make the green count fall short of the 39 x 39 interior,
  // columns 301 to 339 and rows 221 to 259.
  tortel::paint(graph::GREEN, graph::RED, graph::SOLID_FILL);
  EXPECT_FALSE(tortel::turtle);
  EXPECT_EQ(pixel(320, 240), graph::GREEN);
  EXPECT_EQ(pixel(301, 221), graph::GREEN);
  EXPECT_EQ(pixel(300, 220), graph::RED);
  EXPECT_EQ(pixel(299, 240), 0);
  EXPECT_EQ(ink(graph::GREEN).count, 39 * 39);
  // paint does not bring the turtle back by itself; the caller shows it again.
  tortel::showturtle();
  EXPECT_TRUE(tortel::turtle);
}

TEST_F(Motion, PositionsWrapAt16Bits) {
  tortel::penup();
  tortel::xcor = 32760;
  tortel::heading = 90;
  tortel::forwrd(100);
  // 32760 + 100 = 32860, which is -32676 after subtracting 65536. Going back crosses the same
  // border the other way and recovers the start exactly.
  EXPECT_EQ(tortel::xcor, -32676);
  tortel::back(100);
  EXPECT_EQ(tortel::xcor, 32760);
  tortel::ycor = -32768;
  tortel::heading = 0;
  tortel::forwrd(1);
  EXPECT_EQ(tortel::ycor, 32767);
}

// Moves far beyond the screen wrap at 16 bits and draw the visible part of each
// line from its wrapped ends; the image, shown all along, leaves no trace.
TEST_F(Motion, HugeMovesWrapAndDrawTheirVisibleParts) {
  struct Point {
    int x, y;
  };
  std::vector<Point> corners{{320, 240}};
  int heading = 0;
  // Follows the turtle independently, from its own heading and corner list. The length is a long
  // because the step of 32768 does not fit in 16 bits.
  const auto walk = [&](long n) {
    const auto m = move_of(n, heading);
    corners.push_back({wrapped16(corners.back().x + m.dx), wrapped16(corners.back().y + m.dy)});
  };
  tortel::showturtle();
  // Eight turns of 135 make 1080, three full circles, and pass through every multiple of 45. The
  // first move ends at y = 240 - 32767 = -32527, still within range; later ones wrap.
  for (int k = 0; k < 8; ++k) {
    tortel::forwrd(32767);
    walk(32767);
    tortel::turnright(135);
    heading = (heading + 135) % 360;
    // Back by the most negative value is forward by 32768, one more than forwrd can be given
    // directly.
    tortel::back(-32768);
    walk(32768);
  }
  EXPECT_EQ(tortel::xcor, corners.back().x);
  EXPECT_EQ(tortel::ycor, corners.back().y);
  // These two jumps put the ends at opposite extremes, so the second line spans 65535 in each
  // direction, more than a signed 16-bit difference can hold.
  tortel::setposxyh(-32768, 32767, 0);
  tortel::setposxyh(32767, -32768, 0);
  corners.push_back({-32768, 32767});
  corners.push_back({32767, -32768});
  tortel::hideturtle();
  EXPECT_TRUE(same_picture(screen(), turtle_test::drawn_alone([&] {
    graph::setcolor(graph::WHITE);
    for (std::size_t i = 1; i < corners.size(); ++i)
      graph::line(corners[i - 1].x, corners[i - 1].y, corners[i].x, corners[i].y);
  })));
}

}  // namespace
