// The turtle introduction as the user sees it at each of its ten key reads:
// the commands drawing a house with a triangle inside, the pane lines of each
// stage, the precision page with its two figures, and the robot's walled room;
// then the robot's walk, pass by pass, against a walk worked out here from the
// room's geometry.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"
#include "fresh_screen.h"
#include "platform/cp437.h"
#include "turtle_geometry.h"
#include "turtle_image.h"
#include "turtle_walker.h"

namespace {

using namespace demotest;
using namespace cp437::literals;
using test_support::Picture;
using test_support::rounded;
using graph::Point;

constexpr Rect drawing_area{1, 18, 638, 400};
constexpr int title_reads_before = reads_before(2);  // the title screen's key read

// The screen at the chapter's n-th key read (1..10).
Shot at_read(int n) { return shared_run("robot", answers(reads_before(3)) + "{ESC}").shot(title_reads_before + n); }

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

TEST(TurtleIntroduction, PaneLinesTitleAndPromptFollowTheStages) {
  // A line that a stage does not assign keeps its text; shorter lines leave no
  // trace of longer ones.
  const std::array<std::array<std::string_view, 4>, 8> lines{{
      {"La tortue est un robot qui peut avancer,", "reculer, tourner à droite, tourner à"_cp437,
       "gauche, baisser ou lever son crayon,", "se montrer ou se cacher."},
      {"forwrd(100);", "turnright(45);", "forwrd(round(sqrt(50*50+50*50)));", ""},
      {"turnright(90);", "forwrd(round(sqrt(50*50+50*50)))", "", ""},
      {"turnright(45);forwrd(100)", "turnright(90);forwrd(100);", "back(80);turnright(90);", ""},
      {"penup;", "forwrd(70);turnletft(30);", "", ""},
      {"pendown;", "forwrd(60);turnleft(120);", "forwrd(60);turnleft(120);", "forwrd(60);turnleft(120);"},
      {"hideturtle;", "", "", ""},
      {"hideturtle;", "showturtle;", "", ""},
  }};
  for (int stage = 1; stage <= 8; ++stage) {
    const auto shot = at_read(stage);
    SCOPED_TRACE(shot.path());
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(pane_line_reads(shot, k, lines[stage - 1][k - 1])) << "stage " << stage;
    EXPECT_TRUE(title_reads(shot, "La tortue est un robot")) << "stage " << stage;
    EXPECT_TRUE(text_at(shot, 323, 406, "Programming", yellow)) << "stage " << stage;
    EXPECT_TRUE(prompt_shown(shot)) << "stage " << stage;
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
  // Twelve lines from x = 35, at 0.1 to 2.36 tenths of the drawing area's
  // height (46) below the panel's top: the longest cross its right edge, the
  // arrows run over its bottom edge and below it.
  const struct {
    double row;
    std::string_view text;
  } page_lines[] = {
      {0.1, "Les procedures forwrd(nb_pas) et back(nb_pas) effectuent une conversion"},
      {0.33, "de coordonnées polaires (nb_pas et cap tortue) en coordonnées rectangu-"_cp437},
      {0.56, "laires (x,y). x et y étant des entiers, cela entraîne des arrondis qui"_cp437},
      {0.79, "limitent la précision du cap pour les très petites valeurs de nb_pas."_cp437},
      {1.02, "Ainsi: for i:=1 to 360 do        alors que:  for i:=1 to 72 do"},
      {1.25, "         begin                                 begin "},
      {1.48, "         forwrd(1);turnright(1);               forwrd(5);turnright(5);"},
      {1.71, "         end;                                  end;"},
      {1.94, "         donnera ceci: ┐                       donnera cela: ┐ "_cp437},
      {2.1, "                       │                                     │ "_cp437},
      {2.26, "                       │                                     │ "_cp437},
      {2.36, "                       v                                     v "},
  };
  std::vector<PlacedText> texts;
  for (const auto& line : page_lines) texts.push_back({35, 74 + static_cast<int>(rounded(line.row * 46)), line.text});
  EXPECT_TRUE(texts_at(page, texts, yellow, {}, std::nullopt, [] { graph::rectangle(32, 74, 605, 179); }));
  // Each figure starts at its left edge, (xi[2], yi[6]) and (xi[7], yi[6]) of the
  // drawing area, with heading 0 and turns right; every move rounds its own
  // displacement (the half headings as the period library rounded them), so
  // the first spans x 0..+120 and y -61..+59 from its start, the second x
  // 0..+116 and y -61..+55, and both close on their start.
  struct Figure {
    Point start;
    int repeats, steps;
    Rect span;
  };
  for (const Figure& f : {Figure{{128, 294}, 360, 1, {128, 233, 248, 353}},
                          Figure{{447, 294}, 72, 5, {447, 233, 563, 349}}}) {
    test_support::Walker turtle(f.start.x, f.start.y, 0);
    const Picture walked = test_support::drawn_alone([&] {
      graph::setcolor(yellow);
      turtle.draw();
      for (int k = 0; k < f.repeats; ++k) {
        turtle.forward(f.steps);
        turtle.turn_right(f.steps);
      }
    });
    EXPECT_EQ(turtle.x(), f.start.x) << "the figure closes";
    EXPECT_EQ(turtle.y(), f.start.y) << "the figure closes";
    const Rect half{f.start.x < 320 ? 1 : 321, 192, f.start.x < 320 ? 320 : 638, 400};
    const auto figure = bounds(page, yellow, half);
    ASSERT_TRUE(figure.has_value()) << "figure from x = " << f.start.x;
    EXPECT_EQ(figure->left, f.span.left) << "figure from x = " << f.start.x;
    EXPECT_EQ(figure->top, f.span.top) << "figure from x = " << f.start.x;
    EXPECT_EQ(figure->right, f.span.right) << "figure from x = " << f.start.x;
    EXPECT_EQ(figure->bottom, f.span.bottom) << "figure from x = " << f.start.x;
    EXPECT_TRUE(test_support::same_picture(page, walked, half));
  }
  EXPECT_TRUE(prompt_shown(page));
}

// ---- The robot's room and its walk ----

// The room at 640 x 480: the drawing area (1, 18)-(638, 478) has the tenths 64,
// 127, ..., 573 across and 46, 92, ..., 368 down. The walls fill its tenths
// (1, 1)-(9, 8); the turtle window, blacked out, is the tenths (2, 2)-(8, 7),
// whose own tenths place three obstacles.
constexpr Rect room{64, 46, 573, 368};
constexpr Rect window{127, 92, 510, 322};

int window_tenth(int span, int k) { return static_cast<int>(rounded(span * k / 10.0)); }

// Whether the screen pixel has the obstacle colour: a wall or an obstacle.
bool obstacle_at(int x, int y) {
  const auto in = [x, y](Rect r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
  if (!in(room)) return false;
  if (!in(window)) return true;
  const int w = window.right - window.left, h = window.bottom - window.top;
  const auto xi = [w](int k) { return window.left + window_tenth(w, k); };
  const auto yi = [h](int k) { return window.top + window_tenth(h, k); };
  return in({xi(8), yi(0), xi(10), yi(3)}) || in({xi(1), yi(7), xi(2), yi(10)}) || in({xi(4), yi(7), xi(5), yi(8)});
}

// The turtle between two passes of the walk, in screen pixels.
struct Turtle {
  int x, y, heading;
  bool operator==(const Turtle&) const = default;
};
std::string describe(const Turtle& t) {
  return "(" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") heading " + std::to_string(t.heading);
}

// The walk: from the window's centre, heading up, each pass probes the pixel
// 30 steps ahead; on the obstacle colour the turtle backs off 15 single steps
// and turns 30 degrees right, otherwise it goes 3 steps forward.
std::vector<Turtle> walk(int passes) {
  test_support::Walker turtle(window.left + window_tenth(window.right - window.left, 5),
                              window.top + window_tenth(window.bottom - window.top, 5), 0);
  std::vector<Turtle> states{{turtle.x(), turtle.y(), turtle.heading()}};
  for (int pass = 1; pass <= passes; ++pass) {
    test_support::Walker probe = turtle;
    probe.forward(30);
    if (obstacle_at(probe.x(), probe.y())) {
      for (int i = 0; i < 15; ++i) turtle.back(1);
      turtle.turn_right(30);
    } else {
      turtle.forward(3);
    }
    states.push_back({turtle.x(), turtle.y(), turtle.heading()});
  }
  return states;
}

// The room with the turtle shown there, cut at the window's edges.
Picture room_with(const Turtle& t) {
  static const Picture empty_room = [] {
    Picture scene(640, 480, black, "the room");
    for (int y = room.top; y <= room.bottom; ++y)
      for (int x = room.left; x <= room.right; ++x)
        if (obstacle_at(x, y)) scene.set(x, y, red);
    return scene;
  }();
  Picture scene = empty_room;
  test_support::put_turtle(scene, test_support::turtle_image_for(t.heading), t.x, t.y, window);
  return scene;
}

// The room as the walk's key read saw it, the walk stopped by Escape ms after
// the previous prompt was answered.
Shot walk_stopped_after(int ms) {
  const auto run = run_demo("robot-walk-" + std::to_string(ms), answers(reads_before(3) - 1) + "{WAIT " + std::to_string(ms) + "}{ESC}");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), title_reads_before + 10);
  return run.shot(title_reads_before + 10);
}

TEST(RobotWalk, TheRoomAndItsPane) {
  const auto shot = at_read(10);
  SCOPED_TRACE(shot.path());
  EXPECT_TRUE(all(shot, red, {64, 46, 573, 91}));
  EXPECT_TRUE(all(shot, red, {64, 323, 573, 368}));
  EXPECT_TRUE(all(shot, red, {64, 46, 126, 368}));
  EXPECT_TRUE(all(shot, red, {511, 46, 573, 368}));
  const std::string_view pane[] = {"La tortue est un robot programmable", "qui peut détecter des obstacles..."_cp437,
                                   "Press. 1 touche pour la suite", "(ESC = Abandon)"};
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(pane_line_reads(shot, k, pane[k - 1]));
  EXPECT_TRUE(title_reads(shot, "La tortue est un robot"));
  EXPECT_TRUE(all(shot, black, {15, 419, 149, 460})) << "the walk's key is read without the prompt box";
  // A key at once stops the walk after its first pass.
  EXPECT_TRUE(test_support::same_picture(shot, room_with(walk(1).back()), window));
}

// Each pass of the walk waits 10 ms and its look at the keyboard costs the
// virtual clock 1 ms more: Escape due after 11 k ms stops the walk after pass
// k. The passes are checked one by one; should the cost of a pass change, a
// sample may find the walk a pass further or repeat one, no more.
constexpr int pass_ms = 11;

class RobotWalkPasses : public testing::TestWithParam<int> {};

TEST_P(RobotWalkPasses, EachPassMovesAsTheProbeSays) {
  constexpr int passes_per_block = 30;
  const int first = GetParam() * passes_per_block + 1;
  const std::vector<Turtle> expected = walk(first + 3 * passes_per_block);
  int at = first - 1;  // the pass the walk was last seen after
  for (int k = first; k < first + passes_per_block; ++k) {
    const Shot shot = walk_stopped_after(k * pass_ms);
    SCOPED_TRACE(shot.path());
    bool found = false;
    for (int j = at; j <= at + 2 && !found; ++j) {
      if (test_support::differences(shot, room_with(expected[static_cast<std::size_t>(j)]), window) == 0) {
        found = true;
        at = j;
      }
    }
    if (!found) {
      ADD_FAILURE() << "after " << k * pass_ms << " ms the walk stands at none of passes " << at << " to " << at + 2
                    << "; against pass " << k << ", " << describe(expected[static_cast<std::size_t>(k)]) << ": "
                    << test_support::same_picture(shot, room_with(expected[static_cast<std::size_t>(k)]), window)
                           .message();
      return;
    }
  }
}

// Passes 1 to 90 hold the first five hits (at passes 30, 37, 51, 70 and 78):
// backing off, turning right, and walking on at the new heading.
INSTANTIATE_TEST_SUITE_P(FirstNinetyPasses, RobotWalkPasses, testing::Range(0, 3),
                         [](const testing::TestParamInfo<int>& info) {
                           const int first = info.param * 30 + 1;
                           return "Passes" + std::to_string(first) + "To" + std::to_string(first + 29);
                         });

TEST(RobotWalk, KeysTypedBeforeTheWalkDoNotStopIt) {
  // Paced like the original PC, drawing the room takes time: a key typed 1 ms
  // into it is thrown away before the walk starts, which then goes on until
  // Escape comes 2 s later.
  const auto run = run_demo("robot-walk-typed-ahead", answers(reads_before(3) - 1) + "{WAIT 1}y{WAIT 2000}{ESC}", {"--speed", "period"});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.key_reads(), title_reads_before + 10) << "the typed-ahead key stopped the walk";
  const Shot shot = run.shot(title_reads_before + 10);
  SCOPED_TRACE(shot.path());
  const std::vector<Turtle> expected = walk(200);
  int reached = -1;
  for (std::size_t j = 0; j < expected.size() && reached < 0; ++j)
    if (test_support::differences(shot, room_with(expected[j]), window) == 0) reached = static_cast<int>(j);
  EXPECT_GE(reached, 40) << "the walk stands at pass " << reached;
}

}  // namespace
