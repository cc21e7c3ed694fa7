// The step-by-step recursion chapter as the user follows it, key by key: the
// procedure's text in the corner, the line about to run in the pane, the value
// of l below the tree, the red three-level tree at the end, the pace of the
// moves and the turtle at every read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"
#include "fresh_screen.h"
#include "platform/cp437.h"
#include "expected_screen.h"
#include "turtle_image.h"
#include "turtle_paths.h"
#include "turtle_walker.h"

namespace {

using namespace demotest;
using test_support::drawn_alone;
using test_support::same_picture;
using namespace cp437::literals;
using test_support::Picture;

constexpr int before_chapter = reads_before(8);  // the tree's prompt and the answer O included
constexpr int chapter_reads = reads_of(8);

std::string up_to_chapter() { return answering(before_chapter); }

// The screen at the chapter's n-th key read (1..52).
Shot at_read(int n) {
  return shared_run("mecanisme", up_to_chapter() + answers(chapter_reads)).shot(before_chapter + n);
}

constexpr Rect value_line{273, 386, 560, 399};
constexpr Rect pane_face_inside{273, 419, 606, 462};


// The procedure's text at (10, 20), (10, 35), ... in the drawing area, which
// starts at (1, 18) on the screen, and its call further down.
constexpr std::string_view listing[] = {"procedure arbre(l:real);",
                                        "begin",
                                        "if l < 25 then exit;",
                                        "fd(round(l));turnright(45);",
                                        "arbre(l/2);",
                                        "turnleft(90);",
                                        "arbre(l/2);",
                                        "turnright(45);back(round(l));",
                                        "end;  {arbre}"};

void draw_listing() {
  for (int row = 0; row < 9; ++row) draw_text(11, 38 + 15 * row, listing[row], yellow);
  draw_text(11, 188, "arbre 100;", yellow);
}

// The pane's face with code lines from (280, 420), 10 apart.
Picture pane_showing(const std::vector<std::string_view>& lines) {
  return drawn_alone([&] {
    draw_box(pane_face_inside, blue);
    for (std::size_t k = 0; k < lines.size(); ++k) draw_text(280, 420 + 10 * static_cast<int>(k), lines[k], yellow);
  });
}

// The value line at (272, 370) in the drawing area: the label, then the value
// with no blank between.
void draw_value(const std::string& value) { draw_text(273, 388, "Current value of l :" + value, red); }
Picture value_showing(const std::string& value) { return drawn_alone([&] { draw_value(value); }); }

TEST(StepByStep, TakesFiftyTwoKeyReads) {
  // Spare keys follow: the program stops reading by itself.
  const auto run = run_demo("mecanisme-reads", up_to_chapter() + answers(chapter_reads + 10));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), before_chapter + chapter_reads);
}

TEST(StepByStep, TheProcedureAndTheIntroduction) {
  const auto shot = at_read(1);
  SCOPED_TRACE(shot.path());
  // 35 characters from x = 180.
  EXPECT_TRUE(same_picture(shot, drawn_alone([] { draw_title_bar("Mécanisme de la récursivité binaire"_cp437); }),
                           {1, 1, 638, 16}));
  // The procedure alone in the drawing area: no value line, no turtle yet.
  EXPECT_TRUE(same_picture(shot, drawn_alone(draw_listing), {1, 18, 638, 402}));
  EXPECT_TRUE(same_picture(shot,
                           pane_showing({"Voyez la procédure dans le coin supérieur"_cp437, "gauche de l'écran."_cp437,
                                         "Ensuite, suivez les instructions ", "dans ce cadre."}),
                           pane_face_inside));
}

// What the pane and the value line show at a step: the lines of the procedure
// about to run and the l of the call that runs it.
struct Step {
  std::vector<std::string_view> lines;
  double l;
};

// The steps of the shown procedure: every call shows its first three lines
// and, when l is at least 25, each of its statements before it runs.
void steps_of(double l, std::vector<Step>& steps) {
  steps.push_back({{listing[0], listing[1], listing[2]}, l});
  if (l < 25) return;
  steps.push_back({{listing[3]}, l});
  steps.push_back({{listing[4]}, l});
  steps_of(l / 2, steps);
  steps.push_back({{listing[5]}, l});
  steps.push_back({{listing[6]}, l});
  steps_of(l / 2, steps);
  steps.push_back({{listing[7], listing[8]}, l});
}

std::string two_decimals(double v) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

TEST(StepByStep, EveryStepShowsItsLineAndTheValueOfL) {
  std::vector<Step> steps;
  steps_of(100, steps);
  ASSERT_EQ(steps.size(), 50u) << "6 for each of the 7 calls with l >= 25, 1 for each of the 8 with 12.5";
  // The chapter's last prompt, after the tree, leaves the last step shown.
  steps.push_back(steps.back());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int read = 2 + static_cast<int>(i);
    const auto shot = at_read(read);
    SCOPED_TRACE(shot.path());
    EXPECT_TRUE(same_picture(shot, pane_showing(steps[i].lines), pane_face_inside)) << "read " << read;
    EXPECT_TRUE(same_picture(shot, value_showing(two_decimals(steps[i].l)), value_line)) << "read " << read;
  }
}

TEST(StepByStep, TheValueLineFollowsTheRunningCall) {
  const struct {
    int read;
    const char* value;
    std::string_view first_line;
  } checks[] = {
      {2, "100.00", "procedure arbre(l:real);"},
      {5, "50.00", "procedure arbre(l:real);"},
      {8, "25.00", "procedure arbre(l:real);"},
      {11, "12.50", "procedure arbre(l:real);"},       // below the limit: no more lines for it
      {12, "25.00", "turnleft(90);"},                  // back in the caller
      {26, "50.00", "turnright(45);back(round(l));"},  // both calls with 25 done
      {27, "100.00", "turnleft(90);"},
  };
  for (const auto& c : checks) {
    const auto shot = at_read(c.read);
    SCOPED_TRACE(shot.path());
    EXPECT_TRUE(same_picture(shot, value_showing(c.value), value_line)) << c.value;
    EXPECT_TRUE(same_picture(shot, pane_showing({c.first_line}), {273, 419, 606, 428})) << c.first_line;
  }
}

TEST(StepByStep, TheRedTreeStaysAtTheEnd) {
  std::vector<Branch> branches;
  tree_branches(tree_base(), 0, 100, 25, branches);
  ASSERT_EQ(branches.size(), 7u) << "three levels: 100, 50 and 25";
  const auto last = shared_run("mecanisme", up_to_chapter() + answers(chapter_reads)).shot(before_chapter + chapter_reads);
  SCOPED_TRACE(last.path());
  // At the last prompt: the tree in red, the procedure, the value line at
  // 100.00 and nothing else above the pane.
  Picture end = drawn_alone([&] {
    draw_listing();
    draw_value("100.00");
    graph::setcolor(red);
    for (const Branch& b : branches) graph::line(b.from.x, b.from.y, b.to.x, b.to.y);
  });
  // The turtle is shown at the base, heading up.
  test_support::put_turtle(end, 0, tree_base().x, tree_base().y, {1, 18, 638, 478});
  EXPECT_TRUE(same_picture(last, end, {1, 18, 638, 400}));
}

// What the tree and the turtle look like at each of the chapter's reads: the
// procedure run step by step with the walker, in red, the turtle shown from
// the first call on.
std::vector<Picture> tree_at_every_read() {
  constexpr Rect area{1, 18, 638, 478};
  test_support::FreshScreen fresh;
  graph::setviewport(area.left, area.top, area.right, area.bottom, true);
  graph::setcolor(red);
  test_support::Walker turtle(319, 230, 0, {1, 18});
  turtle.draw();
  bool shown = false;
  std::vector<Picture> reads;
  const auto read = [&] {
    Picture picture = test_support::screen("the tree at read " + std::to_string(reads.size() + 1));
    if (shown) test_support::put_turtle(picture, test_support::turtle_image_for(turtle.heading()), turtle.at().x,
                                        turtle.at().y, area);
    reads.push_back(std::move(picture));
  };
  const auto step_by_step = [&](const auto& self, double l) -> void {
    read();  // the header
    if (l < 25) return;
    turtle.forward(static_cast<int>(std::lround(l)));
    turtle.turn_right(45);
    read();
    read();  // arbre(l/2)
    self(self, l / 2);
    turtle.turn_left(90);
    read();
    read();  // arbre(l/2)
    self(self, l / 2);
    turtle.turn_right(45);
    turtle.back(static_cast<int>(std::lround(l)));
    read();
  };
  read();  // the introduction
  turtle.pen_up();
  turtle.back(100);
  turtle.pen_down();
  shown = true;
  step_by_step(step_by_step, 100);
  read();  // the last prompt
  return reads;
}

// At every read the tree so far and the turtle, at its place and heading: a
// turn dropped or added anywhere shows in the image or in the branches after it.
TEST(StepByStep, TheTreeAndTheTurtleAtEveryRead) {
  const std::vector<Picture> expected = tree_at_every_read();
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(chapter_reads));
  // Right of the procedure's text, above the value line.
  constexpr Rect around_the_tree{250, 18, 638, 380};
  for (int n = 1; n <= chapter_reads; ++n)
    EXPECT_TRUE(test_support::same_picture(at_read(n), expected[static_cast<std::size_t>(n - 1)], around_the_tree))
        << "read " << n;
}

TEST(StepByStepPace, EachMoveWaitsATenthOfASecond) {
  // The first call's "fd(round(l));turnright(45);" takes two moves of 100 ms: a
  // key typed within them is thrown away and Escape answers that step.
  const std::string keys = up_to_chapter() + answers(2);
  EXPECT_EQ(reads_with_key_after("mecanisme", keys, 190), before_chapter + 3);
  EXPECT_EQ(reads_with_key_after("mecanisme", keys, 210), before_chapter + 4);
}

}  // namespace
