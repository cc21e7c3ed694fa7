// The turtle window: its tenths, the turtle placed at its centre, clipping by
// the fence flag, clearing, and the solid boxes.
#include <gtest/gtest.h>

#include "turtle_screen.h"

namespace {

using turtle_test::ink;
using turtle_test::open_screen;
using turtle_test::pixel;

// Checks what the window commands leave behind in the turtle's globals, the viewport and the
// pixels. Before each test a blank screen is opened with the turtle in a full-screen window, fence
// off, and white as the drawing colour. Turtle coordinates count from the window's corner while
// pixel() and the ink boxes count from the screen's, so expected pixels add the window's left and
// top.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    open_screen();
    graph::setcolor(graph::WHITE);
  }
};

TEST_F(Window, TenthsAndCentreOfTheWindow) {
  struct Case {
    int x1, y1, x2, y2;
    std::array<int, 10> xi, yi;
    int x, y;
  };
  // Spans are x2 - x1 and y2 - y1: for the second window 191 and 335, so tenth 5 is 95.5 and
  // 167.5, rounded away from zero to 96 and 168, which is also the centre.
  const Case cases[] = {
      {0, 0, 639, 479, {64, 128, 192, 256, 320, 383, 447, 511, 575, 639},
       {48, 96, 144, 192, 240, 287, 335, 383, 431, 479}, 320, 240},
      {320, 48, 511, 383, {19, 38, 57, 76, 96, 115, 134, 153, 172, 191},
       {34, 67, 101, 134, 168, 201, 235, 268, 302, 335}, 96, 168},
  };
  for (const Case& c : cases) {
    // Differs from the start value, so the 0 expected below has to come from windturtle.
    tortel::heading = 45;
    tortel::windturtle(c.x1, c.y1, c.x2, c.y2, true);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(tortel::xi[i], c.xi[i - 1]) << c.x1 << " i " << i;
      EXPECT_EQ(tortel::yi[i], c.yi[i - 1]) << c.x1 << " i " << i;
    }
    EXPECT_EQ(tortel::xcor, c.x);
    EXPECT_EQ(tortel::ycor, c.y);
    EXPECT_EQ(tortel::heading, 0);
    EXPECT_TRUE(tortel::fencetur);
    EXPECT_EQ(ink().count, 0);  // nothing drawn
  }
  // Coordinates are relative to the window: the turtle's pixel is (416, 216).
  tortel::forwrd(0);
  EXPECT_EQ(pixel(416, 216), graph::WHITE);
}

TEST_F(Window, ScreenTenthsStayWhileTheWindowChanges) {
  tortel::windturtle(320, 48, 511, 383, true);
  tortel::windturtle(10, 10, 100, 100, false);
  EXPECT_EQ(tortel::xscr[5], 320);
  EXPECT_EQ(tortel::yscr[10], 479);
  // Tenth 10 is the whole span of the latest window: 100 - 10 = 90.
  EXPECT_EQ(tortel::xi[10], 90);
}

TEST_F(Window, HidesTheTurtleAndLowersThePen) {
  tortel::showturtle();
  tortel::penup();
  tortel::windturtle(100, 100, 300, 300, false);
  EXPECT_FALSE(tortel::turtle);
  EXPECT_TRUE(tortel::pen);
  EXPECT_EQ(ink().count, 0);  // the image was taken off, nothing drawn
}

TEST_F(Window, FenceClipsDrawingAtTheWindow) {
  // The span of 99 puts the turtle at 50, screen row 150; 200 steps up lead to -150, screen row
  // -50, so the fence cuts the line at row 100, and without it the screen edge cuts it at 0.
  tortel::windturtle(100, 100, 199, 199, true);
  tortel::forwrd(200);
  auto box = ink(graph::WHITE);
  EXPECT_EQ(box.top, 100);
  EXPECT_EQ(box.bottom, 150);
  EXPECT_EQ(tortel::ycor, -150);  // the turtle itself is not confined

  open_screen();
  graph::setcolor(graph::WHITE);
  tortel::windturtle(100, 100, 199, 199, false);
  tortel::forwrd(200);
  box = ink(graph::WHITE);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 150);
}

TEST_F(Window, ClearscrClearsOnlyTheWindowAndKeepsTheTurtle) {
  graph::setfillstyle(graph::SOLID_FILL, graph::GREEN);
  graph::bar(0, 0, 639, 479);
  tortel::windturtle(100, 100, 300, 200, false);
  tortel::penup();
  tortel::forwrd(20);
  tortel::turnright(30);
  tortel::showturtle();
  tortel::clearscr();
  EXPECT_EQ(tortel::xcor, 100);
  EXPECT_EQ(tortel::ycor, 30);
  EXPECT_EQ(tortel::heading, 30);
  EXPECT_FALSE(tortel::pen);
  EXPECT_TRUE(tortel::turtle);
  EXPECT_EQ(pixel(99, 150), graph::GREEN);
  EXPECT_EQ(pixel(301, 150), graph::GREEN);
  EXPECT_EQ(pixel(110, 190), 0);
  EXPECT_GT(ink(graph::LIGHTBLUE).count, 20);  // the image, now over black
  tortel::hideturtle();
  // The window holds 201 x 101 pixels, both edges included. Had the image kept the green it
  // covered before clearscr, hiding it would put green back and raise this count.
  EXPECT_EQ(ink(graph::GREEN).count, 640L * 480 - 201L * 101);
  EXPECT_EQ(ink(graph::LIGHTBLUE).count, 0);
}

TEST_F(Window, ShadowwinDrawsFaceAndShadowAndLeavesTheViewportOnTheBox) {
  // The shadow is the box moved 6 right and 5 down, of which columns 201..206 and rows 151..155
  // stay visible.
  tortel::shadowwin(100, 100, 200, 150, graph::BLUE, graph::RED, true);
  EXPECT_EQ(pixel(100, 100), graph::BLUE);
  EXPECT_EQ(pixel(200, 150), graph::BLUE);
  EXPECT_EQ(pixel(201, 105), graph::RED);
  EXPECT_EQ(pixel(206, 155), graph::RED);
  EXPECT_EQ(pixel(201, 104), 0);
  EXPECT_EQ(pixel(106, 151), graph::RED);
  EXPECT_EQ(pixel(105, 151), 0);
  // The face, then the shadow's bands along the right and bottom edges.
  EXPECT_EQ(ink().count, 101L * 51 + 6L * 51 + 95L * 5);
  const graph::ViewPort v = graph::getviewsettings();
  EXPECT_EQ(v.left, 100);
  EXPECT_EQ(v.top, 100);
  EXPECT_EQ(v.right, 200);
  EXPECT_EQ(v.bottom, 150);
  EXPECT_EQ(graph::getfillsettings().color, graph::BLUE);

  // Colour 0 paints over the box and shadow drawn above, so no ink may remain.
  tortel::shadowwin(100, 100, 200, 150, 0, 0, true);
  EXPECT_EQ(ink().count, 0);
}

TEST_F(Window, ShadowPastTheScreenEdgeIsCutThere) {
  graph::setviewport(0, 0, 50, 50, true);  // selected before: must stay untouched
  tortel::shadowwin(600, 440, 639, 479, graph::BLUE, graph::RED, true);
  const auto box = ink();
  EXPECT_EQ(box.left, 600);
  EXPECT_EQ(box.top, 440);
  EXPECT_EQ(ink(graph::BLUE).count, 40L * 40);
  EXPECT_EQ(ink(graph::RED).count, 0);  // the whole shadow lies off the screen here
  // Here the shadow would reach (642, 481), so only its columns 637..639 and rows 477..479 show
  // beside the face.
  tortel::shadowwin(500, 400, 636, 476, graph::BLUE, graph::RED, true);
  EXPECT_EQ(pixel(638, 420), graph::RED);
  EXPECT_EQ(pixel(639, 479), graph::RED);
  EXPECT_EQ(pixel(520, 478), graph::RED);
  EXPECT_EQ(pixel(636, 476), graph::BLUE);
  EXPECT_EQ(ink().left, 500);
  EXPECT_EQ(ink().top, 400);
}

TEST_F(Window, FillwinFillsTheBoxAndLeavesTheViewportOnIt) {
  tortel::fillwin(10, 20, 30, 40, graph::CYAN, false);
  // Both edges count: 30 - 10 + 1 = 21 columns, and as many rows.
  EXPECT_EQ(ink(graph::CYAN).count, 21L * 21);
  EXPECT_EQ(graph::getviewsettings().left, 10);
  EXPECT_FALSE(graph::getviewsettings().clip);
}

}  // namespace
