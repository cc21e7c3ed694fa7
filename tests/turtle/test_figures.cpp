// Figures relative to the turtle: regular polygons and the six ellipses,
// compared pixel for pixel with what the graphics service draws for the
// expected geometry (arcs and circles: test_arc.cpp).
#include <gtest/gtest.h>

#include <functional>

#include "turtle_image.h"
#include "turtle_screen.h"

namespace {

using turtle_test::ink;
using turtle_test::open_screen;
using turtle_test::Picture;
using turtle_test::pixel;
using turtle_test::same_picture;
using turtle_test::screen;

constexpr int C = graph::YELLOW;

// The screen a fresh context shows after the drawing, in colour C.
Picture expected(const std::function<void()>& draw) {
  // The colour is set inside the callback because the drawing runs in its own context, where a
  // colour chosen in the tested one does not count.
  return turtle_test::drawn_alone([&] {
    graph::setcolor(C);
    draw();
  });
}

class Figures : public ::testing::Test {
 protected:
  // The tests rely on the state this gives: turtle hidden at (320, 240), heading 0, pen down. A
  // test that draws a second figure opens the screen again to get back to it.
  void SetUp() override { open_screen(); }
};

// ---- Polygons ----

TEST_F(Figures, SquareOnTheRightAndOnTheLeft) {
  // Heading 0 points up, so the walk goes to (320, 140), (420, 140), (420, 240) and back, and the
  // fourth right turn brings the heading to 0 again.
  tortel::polyright(4, 100, C);
  EXPECT_TRUE(same_picture(screen(), expected([] { graph::rectangle(320, 140, 420, 240); })));
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 0);
  EXPECT_EQ(graph::getcolor(), C);

  open_screen();
  tortel::pl(4, 100, C);
  EXPECT_TRUE(same_picture(screen(), expected([] { graph::rectangle(220, 140, 320, 240); })));
  EXPECT_EQ(tortel::heading, 0);
}

TEST_F(Figures, PolygonSideCountsAndTheirFinalHeading) {
  struct Case {
    int sides, side;
    int heading;  // after the walk, from heading 0
    bool closes;
  };
  // The turn is 360 / sides rounded to a whole degree, halves up, and the final heading is sides
  // times that turn modulo 360. Seven sides turn 51 each and end at 357; 16 sides turn 23 for
  // 22.5, and 368 leaves 8; 720 sides turn 1 for 0.5 and go round twice.
  for (const Case& c : {Case{1, 50, 0, false}, Case{2, 50, 0, true}, Case{3, 80, 0, true},
                        Case{7, 40, 357, false}, Case{16, 20, 8, false}, Case{48, 5, 24, false},
                        Case{80, 3, 40, false}, Case{720, 1, 0, true}}) {
    open_screen();
    tortel::polyright(static_cast<std::int16_t>(c.sides), static_cast<std::int16_t>(c.side), C);
    EXPECT_EQ(tortel::heading, c.heading) << c.sides;
    if (c.closes) {
      EXPECT_EQ(tortel::xcor, 320) << c.sides;
      EXPECT_EQ(tortel::ycor, 240) << c.sides;
    }
    EXPECT_GT(ink(C).count, 0) << c.sides;
  }
}

TEST_F(Figures, OneSideAndTwoSides) {
  tortel::polyright(1, 50, C);
  EXPECT_TRUE(same_picture(screen(), expected([] { graph::line(320, 240, 320, 190); })));
  EXPECT_EQ(tortel::ycor, 190);
  open_screen();
  // The second side runs back over the first after a turn of 180, so the picture is still one line
  // but the turtle ends at its start.
  tortel::polyleft(2, 50, C);
  EXPECT_TRUE(same_picture(screen(), expected([] { graph::line(320, 240, 320, 190); })));
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 0);
}

TEST_F(Figures, NoSidesDrawsNothingButSetsTheColour) {
  for (int sides : {0, -3}) {
    // White goes in first on each round, so the red found afterwards must come from the call
    // itself.
    graph::setcolor(graph::WHITE);
    tortel::polyright(static_cast<std::int16_t>(sides), 100, graph::RED);
    EXPECT_EQ(graph::getcolor(), graph::RED);
    EXPECT_EQ(ink().count, 0);
    EXPECT_EQ(tortel::xcor, 320);
    EXPECT_EQ(tortel::heading, 0);
  }
}

TEST_F(Figures, MoreThan720SidesWalkOneStraightLine) {
  tortel::heading = 90;
  // 360 / 800 is 0.45, which rounds to a turn of 0. The 800 steps then add up to x = 320 + 800 =
  // 1120, of which the screen shows the part up to 639.
  tortel::polyright(800, 1, C);
  EXPECT_EQ(tortel::xcor, 1120);
  EXPECT_EQ(tortel::heading, 90);
  EXPECT_TRUE(same_picture(screen(), expected([] { graph::line(320, 240, 639, 240); })));
}

TEST_F(Figures, NegativeSideWalksThePolygonBackwards) {
  // Each side is walked backwards while the turns stay to the right: down to y = 340, left to x =
  // 220, up, and right to the start.
  tortel::polyright(4, -100, C);
  EXPECT_TRUE(same_picture(screen(), expected([] { graph::rectangle(220, 240, 320, 340); })));
}

// ---- Ellipses ----

TEST_F(Figures, TheSixEllipsesThroughTheTurtle) {
  struct Case {
    const char* name;
    void (*draw)(std::int16_t, std::int16_t, std::int16_t, std::int16_t);
    int arc, xradius, yradius;
    int cx, cy, start, end;  // expected, for the turtle at (320, 240)
  };
  // One end of each arc lies on the turtle, and the angle there fixes the centre. For ellipsehl
  // the turtle is the lowest point, 270 degrees, so the centre is 25 above it at y = 215 and the
  // arc runs from 270 - 270 = 0 to 270. For ellipsedr it is the highest point, 90 degrees, so the
  // centre is at y = 290 and the arc runs from 90 - 180 = -90 to 90.
  const Case cases[] = {
      {"ellipsehl", tortel::ellipsehl, 270, 50, 25, 320, 215, 0, 270},
      {"ellipsehr", tortel::ellipsehr, 270, 25, 50, 320, 190, 270, 540},
      {"ellipsedl", tortel::ellipsedl, 180, 50, 20, 320, 260, 90, 270},
      {"ellipsedr", tortel::ellipsedr, 180, 20, 50, 320, 290, -90, 90},
      {"ellipser", tortel::ellipser, 360, 60, 20, 380, 240, -180, 180},
      {"ellipsel", tortel::ellipsel, 360, 40, 40, 280, 240, 0, 360},
  };
  for (const Case& c : cases) {
    // The second heading shows that the ellipse depends on the turtle's position alone, with the
    // same expected picture for both.
    for (int h : {0, 137}) {
      open_screen();
      tortel::heading = static_cast<std::int16_t>(h);
      c.draw(static_cast<std::int16_t>(c.arc), static_cast<std::int16_t>(c.xradius),
             static_cast<std::int16_t>(c.yradius), C);
      EXPECT_TRUE(same_picture(screen(), expected([&] {
                  graph::ellipse(c.cx, c.cy, c.start, c.end, c.xradius, c.yradius);
                })))
          << c.name << " at heading " << h;
      EXPECT_EQ(pixel(320, 240), C) << c.name;  // through the turtle
      EXPECT_EQ(tortel::xcor, 320);
      EXPECT_EQ(tortel::ycor, 240);
      EXPECT_EQ(tortel::heading, h);
    }
  }
}

TEST_F(Figures, EllipsesWithThePenUpDrawNothing) {
  tortel::penup();
  graph::setcolor(graph::GREEN);
  tortel::ellipser(360, 60, 20, C);
  tortel::ellipsedl(180, 50, 20, C);
  EXPECT_EQ(ink().count, 0);
  EXPECT_EQ(graph::getcolor(), graph::GREEN);
  EXPECT_FALSE(tortel::pen);
}

TEST_F(Figures, EllipsesKeepAShownTurtleShownAndAHiddenOneHidden) {
  tortel::showturtle();
  tortel::ellipsel(360, 40, 40, C);
  EXPECT_TRUE(tortel::turtle);
  Picture ellipse_and_turtle = expected([] { graph::ellipse(280, 240, 0, 360, 40, 40); });
  // The copy must be taken before put_turtle changes the picture, as it is the reference for the
  // screen once the turtle is hidden.
  const Picture ellipse = ellipse_and_turtle;
  test_support::put_turtle(ellipse_and_turtle, 0, 320, 240, ellipse.whole());
  EXPECT_TRUE(same_picture(screen(), ellipse_and_turtle));
  tortel::hideturtle();
  EXPECT_TRUE(same_picture(screen(), ellipse));

  tortel::ellipsehl(180, 30, 20, C);
  EXPECT_FALSE(tortel::turtle);
  // The figure is yellow like the turtle's point, so the light blue of its interior is what would
  // give away an image left on the screen.
  EXPECT_EQ(ink(graph::LIGHTBLUE).count, 0);
}

// ---- The shared remembered visibility ----

TEST_F(Figures, CirclesAndEllipsesBetweenToffAndTonLeaveTheTurtleHidden) {
  const std::function<void()> figures[] = {
      [] { tortel::circler(30, C); },
      [] { tortel::circlel(30, C); },
      [] { tortel::ellipsehr(90, 30, 20, C); },
      [] { tortel::ellipsedr(90, 30, 20, C); },
  };
  for (const auto& figure : figures) {
    tortel::showturtle();
    tortel::toff();
    // toff remembers that the turtle was shown and hides it. The figure then overwrites that one
    // remembered value with hidden, which is what ton finds.
    figure();
    tortel::ton();
    EXPECT_FALSE(tortel::turtle);
  }
  // Without a figure in between, the same bracket does bring the turtle back. It has to be shown
  // again first, because the loop leaves it hidden.
  tortel::showturtle();
  tortel::toff();
  tortel::ton();
  EXPECT_TRUE(tortel::turtle);
}

}  // namespace
