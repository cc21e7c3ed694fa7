// Arcs and circles relative to the turtle, compared pixel for pixel with what
// the graphics service draws for the geometry worked out here on its own: the
// centre lies the radius away on the turning side, square to the heading; the
// arc runs from the turtle over the angle; the turtle lands where the service's
// arc ends. At headings on and off the axes, odd and even radii, negative and
// over-360 angles, headings written outside 0..359, and arcr and arcl as
// mirror images of each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "turtle_geometry.h"
#include "turtle_image.h"
#include "turtle_screen.h"

namespace {

using test_support::put_turtle;
using test_support::rounded;
using test_support::turtle_image;
using test_support::turtle_image_for;
using turtle_test::ink;
using turtle_test::open_screen;
using turtle_test::Picture;
using turtle_test::same_picture;
using turtle_test::screen;

constexpr int C = graph::YELLOW;
constexpr long double PI = 3.141592653589793238462643383279502884L;

using ArcCommand = void (*)(std::int16_t, std::int16_t, std::int16_t);
using CircleCommand = void (*)(std::int16_t, std::int16_t);

int reduced(int degrees) { return ((degrees % 360) + 360) % 360; }

// The centre of the turning circle `side` (+1 right, -1 left) of a turtle at
// (x, y) with compass heading h: the turtle's right is (cos h, sin h) on the
// screen, whose y grows downwards.
struct Centre {
  int x, y;
};
Centre centre(int x, int y, int h, int radius, int side) {
  const long double t = reduced(h) * PI / 180;
  return {static_cast<int>(rounded(x + side * radius * std::cos(t))),
          static_cast<int>(rounded(y + side * radius * std::sin(t)))};
}

// The arc a command draws, in the service's angles (counter-clockwise from
// three o'clock), and the heading it leaves.
struct Travel {
  Centre c;
  int start, end;
  int heading;
  bool right;
};
// Turning right, the arc ends at the turtle (seen from the centre at 180 - h)
// and reaches back clockwise over the angle; turning left, it starts at the
// turtle (at -h) and runs counter-clockwise.
Travel arcr_travel(int x, int y, int h, int arc, int radius) {
  return {centre(x, y, h, radius, +1), 180 - h - arc, 180 - h, reduced(h + arc), true};
}
Travel arcl_travel(int x, int y, int h, int arc, int radius) {
  return {centre(x, y, h, radius, -1), -h, -h + arc, reduced(h - arc), false};
}

struct ArcCommandOf {
  const char* name;
  ArcCommand command;
  Travel (*travel)(int x, int y, int h, int arc, int radius);
};
const ArcCommandOf ARC_COMMANDS[] = {{"arcr", tortel::arcr, arcr_travel}, {"arcl", tortel::arcl, arcl_travel}};

// The arc drawn alone and the point the turtle lands on: the far end of its
// travel, as the service's record of that arc gives it. The jump there plots
// that point too (off the circle's own pixels after a whole turn).
struct Drawn {
  Picture picture;
  int land_x, land_y;
};
Drawn drawn_travel(const Travel& t, int radius, const std::function<void(const graph::ArcCoords&)>& more = {}) {
  int land_x = 0, land_y = 0;
  Picture picture = turtle_test::drawn_alone([&] {
    graph::setcolor(C);
    graph::arc(t.c.x, t.c.y, t.start, t.end, radius);
    const graph::ArcCoords coords = graph::getarccoords();
    land_x = t.right ? coords.xstart : coords.xend;
    land_y = t.right ? coords.ystart : coords.yend;
    if (more) more(coords);
    graph::putpixel(land_x, land_y, C);
  });
  return {std::move(picture), land_x, land_y};
}

// A turtle at (x, y) with heading h, hidden, pen as given.
void place(int x, int y, int h) {
  tortel::xcor = static_cast<std::int16_t>(x);
  tortel::ycor = static_cast<std::int16_t>(y);
  tortel::heading = static_cast<std::int16_t>(h);
}

class Arcs : public ::testing::Test {
 protected:
  void SetUp() override { open_screen(); }
};

struct ArcCase {
  int x, y, heading, arc, radius;
};
std::string describe(const char* name, const ArcCase& c) {
  return std::string(name) + "(" + std::to_string(c.arc) + ", " + std::to_string(c.radius) + ") from (" +
         std::to_string(c.x) + ", " + std::to_string(c.y) + ") at heading " + std::to_string(c.heading);
}

// Headings on and off the axes (90 and 270 put the centre above or below the
// turtle), odd radii whose centre or end is a half, angles below 0 and above 360.
constexpr ArcCase ARC_CASES[] = {
    {320, 240, 0, 90, 100},  {320, 240, 90, 90, 51},   {320, 240, 270, 45, 51},  {300, 200, 180, 200, 33},
    {320, 240, 30, 90, 51},  {320, 240, 60, 60, 1},    {310, 250, 137, 75, 80},  {320, 240, 150, 120, 3},
    {320, 240, 225, 300, 21}, {320, 240, 315, -90, 41}, {320, 240, 45, 400, 31},  {320, 240, 200, -30, 7},
    {320, 240, 300, 725, 25}, {320, 240, 120, 360, 5},  {320, 240, 10, 1, 99},    {320, 240, 240, 0, 15},
};

TEST_F(Arcs, ArcrAndArclDrawTheirArcAndLandAtItsFarEnd) {
  for (const ArcCommandOf& command : ARC_COMMANDS) {
    for (const ArcCase& c : ARC_CASES) {
      const std::string what = describe(command.name, c);
      open_screen();
      place(c.x, c.y, c.heading);
      tortel::penup();
      command.command(static_cast<std::int16_t>(c.arc), static_cast<std::int16_t>(c.radius), C);
      const Travel t = command.travel(c.x, c.y, c.heading, c.arc, c.radius);
      const Drawn expected = drawn_travel(t, c.radius);
      EXPECT_TRUE(same_picture(screen(), expected.picture)) << what;
      EXPECT_EQ(tortel::xcor, expected.land_x) << what;
      EXPECT_EQ(tortel::ycor, expected.land_y) << what;
      EXPECT_EQ(tortel::heading, t.heading) << what;
      EXPECT_TRUE(tortel::pen) << what;
      EXPECT_EQ(graph::getcolor(), C) << what;
    }
  }
}

TEST_F(Arcs, TheQuarterArcsOfTheWorkedExample) {
  // From (320, 240) at heading 0: about (420, 240) to (420, 140), heading 90;
  // about (220, 240) to (220, 140), heading 270.
  tortel::arcr(90, 100, C);
  EXPECT_TRUE(same_picture(screen(), turtle_test::drawn_alone([] {
    graph::setcolor(C);
    graph::arc(420, 240, 90, 180, 100);
  })));
  EXPECT_EQ(tortel::xcor, 420);
  EXPECT_EQ(tortel::ycor, 140);
  EXPECT_EQ(tortel::heading, 90);
  open_screen();
  tortel::arcl(90, 100, C);
  EXPECT_EQ(tortel::xcor, 220);
  EXPECT_EQ(tortel::ycor, 140);
  EXPECT_EQ(tortel::heading, 270);
}

// arcr at heading h and arcl at heading 360 - h draw mirror images across the
// vertical through the turtle and land on mirrored points, odd radii included.
TEST_F(Arcs, ArcrAndArclAreMirrorImages) {
  struct Case {
    int heading, arc, radius;
  };
  for (const Case& c : {Case{0, 90, 1}, Case{0, 45, 3}, Case{0, 180, 51}, Case{90, 90, 51}, Case{90, 135, 1},
                        Case{270, 45, 7}, Case{180, 270, 25}, Case{10, 90, 33}, Case{45, 90, 31},
                        Case{135, 360, 9}, Case{300, 90, 20}, Case{0, -90, 11}, Case{90, 450, 13},
                        Case{0, 60, 1}, Case{0, 30, 3}, Case{90, 120, 5}, Case{60, 60, 2}}) {
    const std::string what = "heading " + std::to_string(c.heading) + ", arc " + std::to_string(c.arc) +
                             ", radius " + std::to_string(c.radius);
    open_screen();
    place(320, 240, c.heading);
    tortel::arcr(static_cast<std::int16_t>(c.arc), static_cast<std::int16_t>(c.radius), C);
    const Picture right = screen("the screen after arcr");
    const int right_x = tortel::xcor, right_y = tortel::ycor, right_heading = tortel::heading;

    open_screen();
    place(320, 240, reduced(360 - c.heading));
    tortel::arcl(static_cast<std::int16_t>(c.arc), static_cast<std::int16_t>(c.radius), C);
    const Picture left = screen();
    Picture mirrored(640, 480, 0, "the screen after arcl, mirrored");
    for (int y = 0; y < 480; ++y)
      for (int x = 1; x < 640; ++x) mirrored.set(x, y, left.at(640 - x, y));

    EXPECT_TRUE(same_picture(mirrored, right, {1, 0, 639, 479})) << what;
    EXPECT_EQ(640 - tortel::xcor, right_x) << what;
    EXPECT_EQ(tortel::ycor, right_y) << what;
    EXPECT_EQ(reduced(360 - tortel::heading), right_heading) << what;
  }
}

TEST_F(Arcs, ConstructionLinesJoinTheCentreAndTheTwoEnds) {
  struct Flags {
    bool end, start, coord;
  };
  const ArcCase cases[] = {{320, 240, 0, 90, 100}, {320, 240, 110, 70, 61}};
  for (const ArcCase& c : cases) {
    for (const auto& [name, command, travel] : ARC_COMMANDS) {
      for (const Flags& f : {Flags{true, true, true}, Flags{true, false, false}, Flags{false, true, false},
                             Flags{false, false, true}}) {
        open_screen();
        place(c.x, c.y, c.heading);
        tortel::escs(f.end, f.start, f.coord);
        command(static_cast<std::int16_t>(c.arc), static_cast<std::int16_t>(c.radius), C);
        const Travel t = travel(c.x, c.y, c.heading, c.arc, c.radius);
        const Drawn expected = drawn_travel(t, c.radius, [&](const graph::ArcCoords& a) {
          // The far end of the travel, the turtle's start, and the chord.
          const int far_x = t.right ? a.xstart : a.xend, far_y = t.right ? a.ystart : a.yend;
          if (f.end) graph::line(a.x, a.y, far_x, far_y);
          if (f.start) graph::line(a.x, a.y, t.right ? a.xend : a.xstart, t.right ? a.yend : a.ystart);
          if (f.coord) graph::line(a.xstart, a.ystart, a.xend, a.yend);
        });
        EXPECT_TRUE(same_picture(screen(), expected.picture))
            << describe(name, c) << " with flags " << f.end << f.start << f.coord;
      }
    }
  }
}

TEST_F(Arcs, EndstartcoordsSetsTheThreeFlagsInOrder) {
  tortel::endstartcoords(true, false, true);
  EXPECT_TRUE(tortel::escend);
  EXPECT_FALSE(tortel::escstart);
  EXPECT_TRUE(tortel::esccoord);
  EXPECT_EQ(ink().count, 0);
}

TEST_F(Arcs, AWholeTurnLeavesTheTurtleInPlace) {
  for (ArcCommand command : {tortel::arcr, tortel::arcl}) {
    open_screen();
    place(320, 240, 90);
    command(360, 60, C);
    EXPECT_EQ(tortel::xcor, 320);
    EXPECT_EQ(tortel::ycor, 240);
    EXPECT_EQ(tortel::heading, 90);
    const int centre_y = command == tortel::arcr ? 300 : 180;
    EXPECT_TRUE(same_picture(screen(), turtle_test::drawn_alone([&] {
      graph::setcolor(C);
      graph::circle(320, centre_y, 60);
    })));
  }
}

TEST_F(Arcs, HeadingsOutsideTheRangeDrawAsTheirReducedHeading) {
  struct Case {
    int written, arc, radius;
  };
  for (const Case& c : {Case{450, 90, 51}, Case{-270, 90, 51}, Case{-30, 60, 31}, Case{1000, 45, 40},
                        Case{-32768, 100, 7}, Case{32767, 33, 9}}) {
    for (const auto& [name, command, travel] : ARC_COMMANDS) {
      const std::string what = std::string(name) + " at heading " + std::to_string(c.written);
      open_screen();
      place(320, 240, c.written);
      command(static_cast<std::int16_t>(c.arc), static_cast<std::int16_t>(c.radius), C);
      const Travel t = travel(320, 240, reduced(c.written), c.arc, c.radius);
      const Drawn expected = drawn_travel(t, c.radius);
      EXPECT_TRUE(same_picture(screen(), expected.picture)) << what;
      EXPECT_EQ(tortel::xcor, expected.land_x) << what;
      EXPECT_EQ(tortel::ycor, expected.land_y) << what;
      EXPECT_EQ(tortel::heading, t.heading) << what;
    }
  }
}

TEST_F(Arcs, ArcsLowerThePen) {
  tortel::penup();
  tortel::arcl(45, 80, C);
  EXPECT_TRUE(tortel::pen);
  EXPECT_GT(ink(C).count, 0);
}

// With the turtle shown, the arc's far end is plotted while the image stands
// there (the jump to it puts the image on, plots, takes it off): the point is
// drawn over the image and so comes out combined with the image's own pixel
// under the turtle once the turtle is hidden. Elsewhere the image leaves
// nothing behind.
TEST_F(Arcs, TheFarEndIsPlottedUnderTheShownImage) {
  struct Case {
    const char* name;
    ArcCommand arc;
    Travel (*travel)(int, int, int, int, int);
    int heading, angle, radius;
  };
  for (const Case& c : {Case{"arcr", tortel::arcr, arcr_travel, 270, 90, 51},
                        Case{"arcl", tortel::arcl, arcl_travel, 90, 90, 40},
                        Case{"arcr", tortel::arcr, arcr_travel, 300, 60, 33},
                        Case{"arcl", tortel::arcl, arcl_travel, 180, 170, 45}}) {
    const std::string what = std::string(c.name) + " from heading " + std::to_string(c.heading);
    open_screen();
    place(320, 240, c.heading);
    tortel::showturtle();
    c.arc(static_cast<std::int16_t>(c.angle), static_cast<std::int16_t>(c.radius), C);
    const Travel t = c.travel(320, 240, c.heading, c.angle, c.radius);
    const Drawn drawn = drawn_travel(t, c.radius);
    const int image = turtle_image_for(t.heading);
    const int under_turtle = turtle_image(image).at(14, 14);
    ASSERT_NE(under_turtle, 0) << what << ": the image must have a pixel under the turtle";

    Picture shown = drawn.picture;
    put_turtle(shown, image, drawn.land_x, drawn.land_y, shown.whole());
    shown.set(drawn.land_x, drawn.land_y, C);
    EXPECT_TRUE(tortel::turtle) << what;
    EXPECT_TRUE(same_picture(screen(), shown)) << what << ", shown";

    tortel::hideturtle();
    Picture hidden = drawn.picture;
    hidden.set(drawn.land_x, drawn.land_y, C ^ under_turtle);
    EXPECT_TRUE(same_picture(screen(), hidden)) << what << ", hidden";
  }
}

// ---- Circles ----

struct CircleCommandOf {
  const char* name;
  CircleCommand command;
  int side;  // +1: the centre on the turtle's right, -1: on its left
};
const CircleCommandOf CIRCLE_COMMANDS[] = {{"circler", tortel::circler, +1}, {"circlel", tortel::circlel, -1}};

TEST_F(Arcs, CirclesBesideTheTurtle) {
  struct Case {
    int heading, radius;
  };
  for (const Case& c : {Case{0, 50}, Case{90, 51}, Case{270, 33}, Case{180, 20}, Case{30, 41}, Case{60, 7},
                        Case{137, 64}, Case{330, 1}, Case{450, 25}, Case{-45, 30}}) {
    for (const auto& [name, command, side] : CIRCLE_COMMANDS) {
      const std::string what = std::string(name) + "(" + std::to_string(c.radius) + ") at heading " +
                               std::to_string(c.heading);
      open_screen();
      place(320, 240, c.heading);
      command(static_cast<std::int16_t>(c.radius), C);
      const Centre at = centre(320, 240, c.heading, c.radius, side);
      EXPECT_TRUE(same_picture(screen(), turtle_test::drawn_alone([&] {
        graph::setcolor(C);
        graph::circle(at.x, at.y, c.radius);
      }))) << what;
      EXPECT_EQ(tortel::xcor, 320) << what;
      EXPECT_EQ(tortel::ycor, 240) << what;
      EXPECT_EQ(tortel::heading, c.heading) << what;
    }
  }
}

TEST_F(Arcs, CirclesWithThePenUpDrawNothingAndKeepTheColour) {
  tortel::penup();
  graph::setcolor(graph::MAGENTA);
  tortel::circler(50, C);
  tortel::circlel(50, C);
  EXPECT_EQ(ink().count, 0);
  EXPECT_EQ(graph::getcolor(), graph::MAGENTA);
  EXPECT_FALSE(tortel::pen);
}

TEST_F(Arcs, AShownTurtleStaysShownAroundACircle) {
  for (const auto& [name, command, side] : CIRCLE_COMMANDS) {
    open_screen();
    place(320, 240, 45);
    tortel::showturtle();
    command(40, C);
    const Centre at = centre(320, 240, 45, 40, side);
    Picture expected = turtle_test::drawn_alone([&] {
      graph::setcolor(C);
      graph::circle(at.x, at.y, 40);
    });
    const Picture circle = expected;
    put_turtle(expected, turtle_image_for(45), 320, 240, expected.whole());
    EXPECT_TRUE(tortel::turtle);
    EXPECT_TRUE(same_picture(screen(), expected)) << name << ", shown";
    tortel::hideturtle();
    EXPECT_TRUE(same_picture(screen(), circle)) << name << ", hidden";
  }
}

TEST_F(Arcs, HiddenTurtleStaysHidden) {
  tortel::arcr(90, 50, C);
  tortel::arcl(90, 50, C);
  tortel::circler(20, C);
  tortel::circlel(20, C);
  EXPECT_FALSE(tortel::turtle);
  EXPECT_EQ(ink(graph::LIGHTBLUE).count, 0);
}

}  // namespace
