// Figures relative to the turtle: regular polygons, arcs with their
// construction lines, circles and the six ellipses, compared pixel for pixel
// with what the graphics service draws for the expected geometry.
#include <gtest/gtest.h>

#include <functional>

#include "turtle_screen.h"

namespace {

using turtle_test::ink;
using turtle_test::open_screen;
using turtle_test::pixel;
using turtle_test::snapshot;

constexpr int C = graph::YELLOW;

// The screen a fresh context shows after the drawing, in colour C.
std::vector<std::uint8_t> expected(const std::function<void()>& draw) {
  graph::Context context;
  graph::UseContext use(context);
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  graph::setcolor(C);
  draw();
  return snapshot();
}

class Figures : public ::testing::Test {
 protected:
  void SetUp() override { open_screen(); }
};

// ---- Polygons ----

TEST_F(Figures, SquareOnTheRightAndOnTheLeft) {
  tortel::polyright(4, 100, C);
  EXPECT_EQ(snapshot(), expected([] { graph::rectangle(320, 140, 420, 240); }));
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 0);
  EXPECT_EQ(graph::getcolor(), C);

  open_screen();
  tortel::pl(4, 100, C);
  EXPECT_EQ(snapshot(), expected([] { graph::rectangle(220, 140, 320, 240); }));
  EXPECT_EQ(tortel::heading, 0);
}

TEST_F(Figures, PolygonSideCountsAndTheirFinalHeading) {
  struct Case {
    int sides, side;
    int heading;  // after the walk, from heading 0
    bool closes;
  };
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
  EXPECT_EQ(snapshot(), expected([] { graph::line(320, 240, 320, 190); }));
  EXPECT_EQ(tortel::ycor, 190);
  open_screen();
  tortel::polyleft(2, 50, C);
  EXPECT_EQ(snapshot(), expected([] { graph::line(320, 240, 320, 190); }));
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 0);
}

TEST_F(Figures, NoSidesDrawsNothingButSetsTheColour) {
  for (int sides : {0, -3}) {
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
  tortel::polyright(800, 1, C);
  EXPECT_EQ(tortel::xcor, 1120);
  EXPECT_EQ(tortel::heading, 90);
  EXPECT_EQ(snapshot(), expected([] { graph::line(320, 240, 639, 240); }));
}

TEST_F(Figures, NegativeSideWalksThePolygonBackwards) {
  tortel::polyright(4, -100, C);
  EXPECT_EQ(snapshot(), expected([] { graph::rectangle(220, 240, 320, 340); }));
}

// ---- Arcs and circles ----

TEST_F(Figures, QuarterArcsEndAtTheFarEndTurned) {
  struct Case {
    const char* name;
    void (*arc)(std::int16_t, std::int16_t, std::int16_t);
    int x, heading;
    int cx, start, end;  // the arc drawn
  };
  for (const Case& c : {Case{"arcr", tortel::arcr, 420, 90, 420, 90, 180},
                        Case{"arcl", tortel::arcl, 220, 270, 220, 0, 90}}) {
    open_screen();
    c.arc(90, 100, C);
    EXPECT_EQ(tortel::xcor, c.x) << c.name;
    EXPECT_EQ(tortel::ycor, 140) << c.name;
    EXPECT_EQ(tortel::heading, c.heading) << c.name;
    EXPECT_TRUE(tortel::pen);
    EXPECT_EQ(graph::getcolor(), C);
    EXPECT_EQ(snapshot(), expected([&] { graph::arc(c.cx, 240, c.start, c.end, 100); })) << c.name;
  }
}

TEST_F(Figures, ConstructionLines) {
  // From (320, 240) at heading 0 both travel a quarter of radius 100 and end at
  // (end_x, 140); the chord joins the arc's start-angle and end-angle points.
  struct Travel {
    const char* name;
    void (*arc)(std::int16_t, std::int16_t, std::int16_t);
    int cx, start, end, end_x;
    int chord[4];
  };
  const Travel travels[] = {
      {"arcr", tortel::arcr, 420, 90, 180, 420, {420, 140, 320, 240}},
      {"arcl", tortel::arcl, 220, 0, 90, 220, {320, 240, 220, 140}},
  };
  struct Flags {
    bool end, start, coord;
  };
  for (const Travel& t : travels) {
    for (const Flags& f : {Flags{true, true, true}, Flags{true, false, false},
                           Flags{false, true, false}, Flags{false, false, true}}) {
      open_screen();
      tortel::escs(f.end, f.start, f.coord);
      t.arc(90, 100, C);
      EXPECT_EQ(snapshot(), expected([&] {
                  graph::arc(t.cx, 240, t.start, t.end, 100);
                  if (f.end) graph::line(t.cx, 240, t.end_x, 140);
                  if (f.start) graph::line(t.cx, 240, 320, 240);
                  if (f.coord) graph::line(t.chord[0], t.chord[1], t.chord[2], t.chord[3]);
                }))
          << t.name << " " << f.end << f.start << f.coord;
    }
  }
}

TEST_F(Figures, EndstartcoordsSetsTheThreeFlagsInOrder) {
  tortel::endstartcoords(true, false, true);
  EXPECT_TRUE(tortel::escend);
  EXPECT_FALSE(tortel::escstart);
  EXPECT_TRUE(tortel::esccoord);
  EXPECT_EQ(ink().count, 0);
}

TEST_F(Figures, WholeCircleArcLeavesTheTurtleInPlace) {
  tortel::heading = 90;
  tortel::arcr(360, 60, C);
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 90);
  EXPECT_EQ(snapshot(), expected([] { graph::circle(320, 300, 60); }));
}

TEST_F(Figures, ArcsLowerThePen) {
  tortel::penup();
  tortel::arcl(45, 80, C);
  EXPECT_TRUE(tortel::pen);
  EXPECT_GT(ink(C).count, 0);
}

TEST_F(Figures, CirclesBesideTheTurtle) {
  tortel::circler(50, C);
  EXPECT_EQ(snapshot(), expected([] { graph::circle(370, 240, 50); }));
  open_screen();
  tortel::circlel(50, C);
  EXPECT_EQ(snapshot(), expected([] { graph::circle(270, 240, 50); }));
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 0);
}

TEST_F(Figures, CirclesWithThePenUpDrawNothingAndKeepTheColour) {
  tortel::penup();
  graph::setcolor(graph::MAGENTA);
  tortel::circler(50, C);
  tortel::circlel(50, C);
  EXPECT_EQ(ink().count, 0);
  EXPECT_EQ(graph::getcolor(), graph::MAGENTA);
  EXPECT_FALSE(tortel::pen);
}

TEST_F(Figures, ShownTurtleIsShownAtItsNewPlaceAfterAnArc) {
  tortel::showturtle();
  tortel::arcr(90, 100, C);
  EXPECT_TRUE(tortel::turtle);
  const auto shown = snapshot();
  tortel::hideturtle();
  // Only the image's square around the new place changed.
  const auto hidden = snapshot();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
      if (shown[i] == hidden[i]) continue;
      ASSERT_GE(x, 420 - 14);
      ASSERT_LE(x, 420 + 16);
      ASSERT_GE(y, 140 - 14);
      ASSERT_LE(y, 140 + 16);
    }
  }
  EXPECT_GT(turtle_test::differences(shown, hidden), 20);
}

TEST_F(Figures, HiddenTurtleStaysHidden) {
  tortel::arcr(90, 50, C);
  tortel::arcl(90, 50, C);
  tortel::circler(20, C);
  tortel::ellipsehl(180, 30, 20, C);
  EXPECT_FALSE(tortel::turtle);
}

// ---- Ellipses ----

TEST_F(Figures, TheSixEllipsesThroughTheTurtle) {
  struct Case {
    const char* name;
    void (*draw)(std::int16_t, std::int16_t, std::int16_t, std::int16_t);
    int arc, xradius, yradius;
    int cx, cy, start, end;  // expected, for the turtle at (320, 240)
  };
  const Case cases[] = {
      {"ellipsehl", tortel::ellipsehl, 270, 50, 25, 320, 215, 0, 270},
      {"ellipsehr", tortel::ellipsehr, 270, 25, 50, 320, 190, 270, 540},
      {"ellipsedl", tortel::ellipsedl, 180, 50, 20, 320, 260, 90, 270},
      {"ellipsedr", tortel::ellipsedr, 180, 20, 50, 320, 290, -90, 90},
      {"ellipser", tortel::ellipser, 360, 60, 20, 380, 240, -180, 180},
      {"ellipsel", tortel::ellipsel, 360, 40, 40, 280, 240, 0, 360},
  };
  for (const Case& c : cases) {
    for (int h : {0, 137}) {
      open_screen();
      tortel::heading = static_cast<std::int16_t>(h);
      c.draw(static_cast<std::int16_t>(c.arc), static_cast<std::int16_t>(c.xradius),
             static_cast<std::int16_t>(c.yradius), C);
      EXPECT_EQ(snapshot(), expected([&] {
                  graph::ellipse(c.cx, c.cy, c.start, c.end, c.xradius, c.yradius);
                }))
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

TEST_F(Figures, EllipseKeepsAShownTurtleShown) {
  tortel::showturtle();
  const auto before = snapshot();
  tortel::ellipsel(360, 40, 40, C);
  EXPECT_TRUE(tortel::turtle);
  tortel::hideturtle();
  EXPECT_EQ(snapshot(), expected([] { graph::ellipse(280, 240, 0, 360, 40, 40); }));
  EXPECT_NE(before, snapshot());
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
    figure();
    tortel::ton();
    EXPECT_FALSE(tortel::turtle);
  }
  tortel::showturtle();
  tortel::toff();
  tortel::ton();
  EXPECT_TRUE(tortel::turtle);
}

}  // namespace
