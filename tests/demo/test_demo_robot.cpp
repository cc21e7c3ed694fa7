// The turtle introduction as the user sees it at each of its ten key reads:
// the commands drawing a house with a triangle inside, the pane lines of each
// stage, the precision page with its two figures, and the robot's walled room.
#include <gtest/gtest.h>

#include <string>

#include "demo_run.h"

namespace {

using namespace demotest;

constexpr Rect drawing_area{1, 18, 638, 400};

// The screen at the chapter's n-th key read (1..10).
Shot at_read(int n) { return shared_run("robot", answers(11) + "{ESC}").shot(1 + n); }

TEST(TurtleIntroduction, CommandsDrawTheHouseAndItsTriangle) {
  // Start at the centre (320, 248): walls 100 high, roof slopes of 71 steps
  // (50 across, 50 up), then a triangle of side 60 inside.
  const auto house = at_read(8);
  SCOPED_TRACE(house.path());
  for (const auto& [x, y] : {std::pair{320, 200}, {420, 200}, {370, 248}, {370, 98}, {345, 123}, {395, 123},
                             {360, 178}, {370, 126}, {355, 152}})
    EXPECT_EQ(house.at(x, y), yellow) << "(" << x << ", " << y << ")";
  const auto drawn = bounds(house, yellow, drawing_area);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->left, 320);
  EXPECT_EQ(drawn->top, 98);
  EXPECT_EQ(drawn->right, 420);
  EXPECT_EQ(drawn->bottom, 248);
  EXPECT_TRUE(all(house, black, {330, 190, 410, 240})) << "inside the house, below the triangle";

  // Stage by stage: nothing drawn yet, then the left wall and the roof's left
  // slope, then the right slope but no right wall yet.
  const auto stage1 = at_read(1);
  EXPECT_EQ(count(stage1, yellow, {1, 18, 300, 400}) + count(stage1, yellow, {340, 18, 638, 400}), 0);
  const auto stage2 = at_read(2);
  EXPECT_EQ(stage2.at(320, 200), yellow) << stage2.path();
  EXPECT_EQ(stage2.at(345, 123), yellow);
  EXPECT_EQ(stage2.at(395, 123), black);
  const auto stage3 = at_read(3);
  EXPECT_EQ(stage3.at(395, 123), yellow) << stage3.path();
  EXPECT_EQ(stage3.at(420, 200), black);
  EXPECT_EQ(at_read(4).at(420, 200), yellow);
  EXPECT_EQ(at_read(5).at(370, 126), black) << "pen up while moving to the triangle";
}

TEST(TurtleIntroduction, PaneLinesAndTheTurtleFollowTheStages) {
  // Which of the four code lines show text at each stage: a line a stage does
  // not assign keeps its text, and shorter lines leave no trace of longer ones.
  const bool shown[8][4] = {{true, true, true, true},  {true, true, true, false}, {true, true, false, false},
                            {true, true, true, false}, {true, true, false, false}, {true, true, true, true},
                            {true, false, false, false}, {true, true, false, false}};
  for (int stage = 1; stage <= 8; ++stage) {
    const auto shot = at_read(stage);
    SCOPED_TRACE(shot.path());
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(pane_line_shown(shot, k), shown[stage - 1][k - 1]) << "stage " << stage << ", line " << k;
    // The turtle is shown at every stage but the seventh.
    EXPECT_EQ(count(shot, light_blue, drawing_area) > 0, stage != 7) << "stage " << stage;
  }
}

TEST(TurtleIntroduction, PrecisionPageComparesTwoFigures) {
  const auto page = at_read(9);
  SCOPED_TRACE(page.path());
  EXPECT_TRUE(outline(page, yellow, {32, 74, 605, 179}));
  EXPECT_TRUE(all(page, light_blue, {33, 75, 34, 178}));
  EXPECT_TRUE(all(page, light_red, {606, 79, 611, 184})) << "shadow";
  EXPECT_TRUE(all(page, light_red, {38, 180, 200, 184})) << "shadow";
  EXPECT_EQ(count(page, light_blue, {1, 190, 638, 400}), 0) << "the turtle stays hidden";
  // The twelve text lines start at x = 35 from y = 79.
  const auto text = bounds(page, yellow, {33, 75, 604, 178});
  ASSERT_TRUE(text.has_value());
  EXPECT_GE(text->left, 35);
  EXPECT_LE(text->left, 36);
  EXPECT_GE(text->top, 79);
  // Each figure starts at its left edge with heading 0 and turns right: about
  // 115 pixels across, centred on the start's height.
  for (const auto& [start_x, region] : {std::pair{128, Rect{1, 190, 320, 400}}, {447, Rect{321, 190, 638, 400}}}) {
    const auto figure = bounds(page, yellow, region);
    ASSERT_TRUE(figure.has_value()) << "figure from x = " << start_x;
    EXPECT_EQ(figure->left, start_x);
    EXPECT_NEAR(figure->right - figure->left, 115, 8) << "figure from x = " << start_x;
    EXPECT_NEAR(figure->bottom - figure->top, 115, 8) << "figure from x = " << start_x;
    EXPECT_NEAR((figure->top + figure->bottom) / 2, 294, 4) << "figure from x = " << start_x;
  }
}

TEST(TurtleIntroduction, TheRobotsRoom) {
  const auto room = at_read(10);
  SCOPED_TRACE(room.path());
  // Walls: the room (64, 46)-(573, 368) in red around the black window
  // (127, 92)-(510, 322), with three red obstacles inside.
  EXPECT_TRUE(all(room, red, {64, 46, 573, 91}));
  EXPECT_TRUE(all(room, red, {64, 323, 573, 368}));
  EXPECT_TRUE(all(room, red, {64, 46, 126, 368}));
  EXPECT_TRUE(all(room, red, {511, 46, 573, 368}));
  EXPECT_TRUE(all(room, red, {433, 92, 510, 161})) << "upper right obstacle";
  EXPECT_TRUE(all(room, red, {165, 253, 204, 322})) << "lower left obstacle";
  EXPECT_TRUE(all(room, red, {280, 253, 319, 276})) << "middle obstacle";
  EXPECT_TRUE(all(room, black, {127, 92, 290, 180}));
  EXPECT_TRUE(all(room, black, {205, 277, 510, 322}));
  EXPECT_TRUE(all(room, black, {127, 162, 164, 322}));
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(pane_line_shown(room, k)) << "line " << k;
  // After one pass the turtle stands 3 steps above the room's centre (319, 207).
  const auto turtle = bounds(room, light_blue, {127, 92, 510, 322});
  ASSERT_TRUE(turtle.has_value());
  EXPECT_NEAR((turtle->left + turtle->right) / 2, 319, 6);
  EXPECT_NEAR((turtle->top + turtle->bottom) / 2, 204, 6);
}

TEST(RobotWalk, RoamsTheRoomUntilAKeyIsPressed) {
  const auto walked = run_demo("robot-walk", answers(10) + "{WAIT 20000}x{ESC}");
  EXPECT_EQ(walked.key_reads(), 12);
  const auto room = walked.shot(11);
  SCOPED_TRACE(room.path());
  // The walls are intact and the turtle is somewhere in the room, away from
  // where it started.
  EXPECT_TRUE(all(room, red, {64, 46, 573, 91}));
  EXPECT_TRUE(all(room, red, {64, 323, 573, 368}));
  const auto turtle = bounds(room, light_blue, {64, 46, 573, 368});
  ASSERT_TRUE(turtle.has_value());
  EXPECT_GE(turtle->left, 127);
  EXPECT_LE(turtle->right, 510);
  EXPECT_GE(turtle->top, 92);
  EXPECT_LE(turtle->bottom, 322);
  const int x = (turtle->left + turtle->right) / 2;
  const int y = (turtle->top + turtle->bottom) / 2;
  EXPECT_GT(std::abs(x - 319) + std::abs(y - 204), 10) << "the turtle did not move";
}

}  // namespace
