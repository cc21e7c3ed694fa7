// The turtle image: the 24 shapes and the heading that picks each, drawing by
// exclusive-or, and the show / hide / off / on bracket.
#include <gtest/gtest.h>

#include <string>

#include "turtle_image.h"
#include "turtle_screen.h"

namespace {

using test_support::put_turtle;
using test_support::turtle_image_for;
using turtle_test::ink;
using turtle_test::open_screen;
using turtle_test::Picture;
using turtle_test::pixel;
using turtle_test::same_picture;
using turtle_test::screen;

// A blank screen with image j drawn by the graphics service alone, the turtle
// at (x, y).
Picture expected_image(int j, int x, int y) {
  Picture expected(640, 480, 0, "image " + std::to_string(j) + " alone");
  put_turtle(expected, j, x, y, expected.whole());
  return expected;
}

class Sprite : public ::testing::Test {
 protected:
  void SetUp() override { open_screen(); }
  // Shows the turtle at (100, 100) with the heading written directly.
  static void show_at(int h) {
    tortel::xcor = 100;
    tortel::ycor = 100;
    tortel::heading = static_cast<std::int16_t>(h);
    tortel::showturtle();
  }
};

TEST_F(Sprite, EachMultipleOf15ShowsItsOwnImage) {
  for (int j = 0; j < 24; ++j) {
    show_at(j * 15);
    ASSERT_TRUE(same_picture(screen(), expected_image(j, 100, 100))) << "image " << j;
    tortel::hideturtle();
    // An image left behind would spoil the comparisons that follow, so the test stops at the first
    // one.
    ASSERT_EQ(ink().count, 0) << "image " << j << " not removed";
  }
}

TEST_F(Sprite, HeadingsBetweenPickTheNearestImage) {
  struct Case {
    int heading, image;
  };
  // Images are 15 degrees apart and the choice changes halfway between them: 7 is below 7.5 and
  // keeps image 0, while 8 takes image 1. From 353 on the nearest multiple is 360, which wraps to
  // image 0 instead of a 25th image.
  for (const Case& c : {Case{7, 0}, Case{8, 1}, Case{22, 1}, Case{23, 2}, Case{338, 23},
                        Case{352, 23}, Case{353, 0}, Case{359, 0}}) {
    show_at(c.heading);
    EXPECT_TRUE(same_picture(screen(), expected_image(c.image, 100, 100))) << "heading " << c.heading;
    tortel::hideturtle();
  }
}

TEST_F(Sprite, HeadingWrittenOutsideTheRangePicksTheReducedImage) {
  struct Case {
    int heading, image;
  };
  // Reduction comes before the choice: -15 becomes 345 and gives 23, and 375 becomes 15 and gives
  // 1. -32768 becomes 352, just below the change at 352.5, so it gives 23, while 32767 becomes 7
  // and gives 0.
  for (const Case& c : {Case{-15, 23}, Case{375, 1}, Case{-32768, 23}, Case{32767, 0}}) {
    show_at(c.heading);
    EXPECT_TRUE(same_picture(screen(), expected_image(c.image, 100, 100))) << "heading " << c.heading;
    EXPECT_EQ(tortel::heading, c.heading);  // the variable stays as written
    tortel::hideturtle();
    EXPECT_EQ(ink().count, 0);
  }
}

TEST_F(Sprite, ExclusiveOrOverColoursRestoresThemWhenHidden) {
  graph::setfillstyle(graph::SOLID_FILL, graph::RED);
  // The bar is larger than the image, whose corner lies at (86, 86), 14 left of and above the
  // turtle, so each image pixel falls on red.
  graph::bar(80, 80, 120, 120);
  const Picture before = screen("the screen before");
  show_at(0);
  EXPECT_EQ(pixel(100, 100), graph::RED ^ graph::LIGHTBLUE);  // interior
  EXPECT_EQ(pixel(86 + 15, 86 + 1), graph::RED ^ graph::YELLOW);  // the point
  EXPECT_EQ(pixel(86, 86), graph::RED);  // outside the triangle
  tortel::hideturtle();
  EXPECT_TRUE(same_picture(screen(), before));
}

TEST_F(Sprite, ShowAndHideAreIdempotent) {
  show_at(90);
  const Picture once = screen("the screen shown once");
  // Drawing by exclusive-or a second time would erase the image, so a repeated show must draw
  // nothing. In the same way a repeated hide would put it back.
  tortel::showturtle();
  tortel::st();
  EXPECT_TRUE(same_picture(screen(), once));
  tortel::hideturtle();
  tortel::ht();
  EXPECT_EQ(ink().count, 0);
  EXPECT_FALSE(tortel::turtle);
}

TEST_F(Sprite, TurtleoffTwiceLeavesItHiddenAtTurtleon) {
  show_at(0);
  tortel::turtleoff();
  // The first call remembers shown and hides the turtle; the second remembers the hidden state
  // over it, so the bracket cannot be nested.
  tortel::toff();
  tortel::turtleon();
  EXPECT_FALSE(tortel::turtle);
  EXPECT_EQ(ink().count, 0);
}

TEST_F(Sprite, TurtleoffAndOnPutTheImageBack) {
  show_at(45);
  const Picture shown = screen("the screen shown");
  tortel::toff();
  EXPECT_EQ(ink().count, 0);
  tortel::ton();
  EXPECT_TRUE(tortel::turtle);
  EXPECT_TRUE(same_picture(screen(), shown));
}

TEST_F(Sprite, TurtleonReselectsTheTurtleWindow) {
  tortel::windturtle(100, 50, 400, 300, true);
  // Stands for work done elsewhere with a viewport of its own. turtleon must bring back the turtle
  // window with its clipping even though there is no image to draw.
  graph::setviewport(0, 0, 10, 10, false);
  tortel::turtleon();  // the turtle was hidden
  const graph::ViewPort v = graph::getviewsettings();
  EXPECT_EQ(v.left, 100);
  EXPECT_EQ(v.top, 50);
  EXPECT_EQ(v.right, 400);
  EXPECT_EQ(v.bottom, 300);
  EXPECT_TRUE(v.clip);
  EXPECT_FALSE(tortel::turtle);
}

// A screen with a pattern under the turtle, so that exclusive-or shows in
// every pixel the image covers.
Picture hatched_screen() {
  graph::setviewport(0, 0, 639, 479, true);
  graph::setfillstyle(graph::HATCH_FILL, graph::RED);
  graph::bar(0, 0, 639, 479);
  return screen("the hatched screen");
}

TEST_F(Sprite, ClippedAtAFencedWindowsEdgesAndRemovedThereCleanly) {
  // The pattern is drawn first, because it selects the whole screen as viewport and windturtle
  // must have the last word.
  const Picture before = hatched_screen();
  const test_support::Rect window{100, 100, 300, 250};
  tortel::windturtle(window.left, window.top, window.right, window.bottom, true);
  struct Case {
    int x, y, heading;  // in the window
  };
  // The window is 200 wide and 150 high, so the first four cases sit on its four edges and the
  // next two on opposite corners. The last two lie outside, but the image reaches up to 16 pixels
  // right of and below the turtle and 14 left of and above it, so a part still falls inside.
  for (const Case& c : {Case{0, 120, 0}, Case{200, 40, 90}, Case{120, 0, 180}, Case{80, 150, 270},
                        Case{0, 0, 45}, Case{200, 150, 225}, Case{-10, 60, 300}, Case{205, -12, 135}}) {
    tortel::xcor = static_cast<std::int16_t>(c.x);
    tortel::ycor = static_cast<std::int16_t>(c.y);
    tortel::heading = static_cast<std::int16_t>(c.heading);
    tortel::showturtle();
    Picture expected = before;
    // The expected image is placed in screen coordinates, so the window's corner is added: (0,
    // 120) becomes (100, 220). The window is also the clip rectangle.
    put_turtle(expected, turtle_image_for(c.heading), window.left + c.x, window.top + c.y, window);
    EXPECT_TRUE(same_picture(screen(), expected)) << "at (" << c.x << ", " << c.y << ")";
    // Taken off for work elsewhere and put back, it is cut the same way.
    tortel::toff();
    // With this viewport the image would land in the wrong place and uncut, so ton has to reselect
    // the turtle window before it draws.
    graph::setviewport(0, 0, 639, 479, false);
    tortel::ton();
    EXPECT_TRUE(same_picture(screen(), expected)) << "put back at (" << c.x << ", " << c.y << ")";
    tortel::hideturtle();
    EXPECT_TRUE(same_picture(screen(), before)) << "after hiding at (" << c.x << ", " << c.y << ")";
  }
  // Walking along and across the edges with the image on leaves no trace.
  tortel::penup();
  tortel::setposxyh(3, 5, 90);
  tortel::showturtle();
  // The first four sides turn right and run from (3, 5) along the edges, down to y = 152, and back
  // to the start. The next four turn left and climb to y = -142, far outside the window, before
  // they return. The pen is up, so only the image could leave marks.
  for (int side = 0; side < 8; ++side) {
    tortel::forwrd(side % 2 == 0 ? 197 : 147);
    tortel::turnright(side < 4 ? 90 : -90);
  }
  // This ends at x = 3 - 40 = -37, where no part of the image reaches the window, so the turtle is
  // hidden while nothing of it can be seen.
  tortel::back(40);
  tortel::hideturtle();
  EXPECT_TRUE(same_picture(screen(), before)) << "after the walk";
}

TEST_F(Sprite, WithoutTheFenceTheImageShowsBeyondTheWindow) {
  const Picture before = hatched_screen();
  tortel::windturtle(100, 100, 300, 250, false);
  tortel::xcor = 0;
  tortel::ycor = 0;
  tortel::heading = 315;
  tortel::showturtle();
  Picture expected = before;
  // The turtle stands on the window's corner, screen position (100, 100), and the whole screen is
  // the clip rectangle, so the parts left of and above the window are expected too.
  put_turtle(expected, turtle_image_for(315), 100, 100, expected.whole());
  EXPECT_TRUE(same_picture(screen(), expected));
  tortel::hideturtle();
  EXPECT_TRUE(same_picture(screen(), before));
}

}  // namespace
