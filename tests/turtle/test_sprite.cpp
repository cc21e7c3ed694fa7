// The turtle image: the 24 shapes and the heading that picks each, drawing by
// exclusive-or, and the show / hide / off / on bracket.
#include <gtest/gtest.h>

#include <array>

#include "turtle_screen.h"

namespace {

using turtle_test::open_screen;
using turtle_test::pixel;
using turtle_test::snapshot;

// Point, rear corner, rear corner of image j (heading j x 15).
constexpr int SHAPES[24][3][2] = {
    {{15, 1}, {10, 15}, {20, 15}},  {{20, 2}, {10, 13}, {20, 17}},  {{23, 4}, {10, 12}, {20, 18}},
    {{26, 5}, {11, 11}, {19, 19}},  {{27, 7}, {12, 11}, {18, 19}},  {{29, 10}, {13, 10}, {17, 20}},
    {{30, 15}, {15, 9}, {15, 20}},  {{29, 20}, {17, 10}, {13, 20}}, {{27, 23}, {12, 19}, {18, 11}},
    {{26, 26}, {11, 19}, {19, 11}}, {{23, 27}, {10, 18}, {20, 12}}, {{20, 29}, {10, 17}, {20, 13}},
    {{15, 30}, {10, 15}, {20, 15}}, {{10, 29}, {10, 13}, {20, 17}}, {{7, 27}, {10, 12}, {20, 18}},
    {{5, 26}, {11, 11}, {19, 19}},  {{4, 23}, {12, 11}, {18, 19}},  {{2, 20}, {13, 10}, {17, 20}},
    {{1, 15}, {15, 9}, {15, 20}},   {{2, 10}, {17, 10}, {13, 20}},  {{4, 7}, {12, 19}, {18, 11}},
    {{5, 5}, {11, 19}, {19, 11}},   {{7, 4}, {10, 18}, {20, 12}},   {{10, 3}, {10, 17}, {20, 13}},
};

// The screen with image j drawn by the graphics service alone, its square's
// top-left corner at (left, top): outline yellow, interior light blue.
std::vector<std::uint8_t> expected_image(int j, int left, int top) {
  graph::Context context;
  graph::UseContext use(context);
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  graph::setviewport(left, top, left + 30, top + 30, false);
  graph::setcolor(graph::YELLOW);
  graph::setfillstyle(graph::SOLID_FILL, graph::LIGHTBLUE);
  const auto& s = SHAPES[j];
  const graph::Point points[] = {{s[0][0], s[0][1]}, {s[1][0], s[1][1]}, {s[2][0], s[2][1]},
                                 {s[0][0], s[0][1]}};
  graph::fillpoly(points);
  return snapshot();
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
    ASSERT_EQ(snapshot(), expected_image(j, 86, 86)) << "image " << j;
    tortel::hideturtle();
    ASSERT_EQ(turtle_test::ink().count, 0) << "image " << j << " not removed";
  }
}

TEST_F(Sprite, HeadingsBetweenPickTheNearestImage) {
  struct Case {
    int heading, image;
  };
  for (const Case& c : {Case{7, 0}, Case{8, 1}, Case{22, 1}, Case{23, 2}, Case{338, 23},
                        Case{352, 23}, Case{353, 0}, Case{359, 0}}) {
    show_at(c.heading);
    EXPECT_EQ(snapshot(), expected_image(c.image, 86, 86)) << "heading " << c.heading;
    tortel::hideturtle();
  }
}

TEST_F(Sprite, HeadingWrittenOutsideTheRangePicksTheReducedImage) {
  struct Case {
    int heading, image;
  };
  for (const Case& c : {Case{-15, 23}, Case{375, 1}, Case{-32768, 23}, Case{32767, 0}}) {
    show_at(c.heading);
    EXPECT_EQ(snapshot(), expected_image(c.image, 86, 86)) << "heading " << c.heading;
    EXPECT_EQ(tortel::heading, c.heading);  // the variable stays as written
    tortel::hideturtle();
    EXPECT_EQ(turtle_test::ink().count, 0);
  }
}

TEST_F(Sprite, ExclusiveOrOverColoursRestoresThemWhenHidden) {
  graph::setfillstyle(graph::SOLID_FILL, graph::RED);
  graph::bar(80, 80, 120, 120);
  const auto before = snapshot();
  show_at(0);
  EXPECT_EQ(pixel(100, 100), graph::RED ^ graph::LIGHTBLUE);  // interior
  EXPECT_EQ(pixel(86 + 15, 86 + 1), graph::RED ^ graph::YELLOW);  // the point
  EXPECT_EQ(pixel(86, 86), graph::RED);  // outside the triangle
  tortel::hideturtle();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Sprite, ShowAndHideAreIdempotent) {
  show_at(90);
  const auto once = snapshot();
  tortel::showturtle();
  tortel::st();
  EXPECT_EQ(snapshot(), once);
  tortel::hideturtle();
  tortel::ht();
  EXPECT_EQ(turtle_test::ink().count, 0);
  EXPECT_FALSE(tortel::turtle);
}

TEST_F(Sprite, TurtleoffTwiceLeavesItHiddenAtTurtleon) {
  show_at(0);
  tortel::turtleoff();
  tortel::toff();
  tortel::turtleon();
  EXPECT_FALSE(tortel::turtle);
  EXPECT_EQ(turtle_test::ink().count, 0);
}

TEST_F(Sprite, TurtleoffAndOnPutTheImageBack) {
  show_at(45);
  const auto shown = snapshot();
  tortel::toff();
  EXPECT_EQ(turtle_test::ink().count, 0);
  tortel::ton();
  EXPECT_TRUE(tortel::turtle);
  EXPECT_EQ(snapshot(), shown);
}

TEST_F(Sprite, TurtleonReselectsTheTurtleWindow) {
  tortel::windturtle(100, 50, 400, 300, true);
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

}  // namespace
