// The trees chapter as the user sees it: the binary tree at its key prompt, the
// plant with its leaves and the question in the pane, the one-second wait
// before the tree, and how the question takes its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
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
using namespace cp437::literals;
using test_support::drawn_alone;
using test_support::Picture;
using test_support::same_picture;

constexpr int before_chapter = reads_before(7);
constexpr int tree_prompt = before_chapter + 1;
constexpr int question = QUESTION_READ;  // the first read of the answer
constexpr int step_by_step_reads = reads_of(8);

enum : int { green = 2, brown = 6 };

// The drawing area above the Programming pane.
constexpr Rect above_pane{1, 18, 638, 402};

const Run& answered_no() { return shared_run("arbres", answers(tree_prompt) + "n"); }

// "Arbres et récursivité binaire", 29 characters, starts at x = 204.
TEST(TreesChapter, TitleBar) {
  const auto shot = answered_no().shot(tree_prompt);
  EXPECT_TRUE(same_picture(shot, drawn_alone([] { draw_title_bar("Arbres et récursivité binaire"_cp437); }),
                           {1, 1, 638, 16}));
}

TEST(TreesChapter, TheBinaryTreeAtItsPrompt) {
  std::vector<Branch> branches;
  tree_branches(tree_base(), 0, 100, 10, branches);
  // Levels 100, 50, 25 and 12.5; the last drawn as Round(12.5) = 13 steps.
  ASSERT_EQ(branches.size(), 15u);
  const auto shortest = std::min_element(branches.begin(), branches.end(),
                                         [](const Branch& a, const Branch& b) { return a.steps < b.steps; });
  ASSERT_EQ(shortest->steps, 13);

  const auto shot = answered_no().shot(tree_prompt);
  SCOPED_TRACE(shot.path());
  Picture tree = drawn_alone([&] {
    graph::setcolor(yellow);
    for (const Branch& b : branches) graph::line(b.from.x, b.from.y, b.to.x, b.to.y);
  });
  // The turtle stands shown at the base, heading up, where the tree ends.
  test_support::put_turtle(tree, 0, tree_base().x, tree_base().y, {1, 18, 638, 478});
  EXPECT_TRUE(same_picture(shot, tree, above_pane));

  // The eight tips of 13 steps end where the formula puts them, one step
  // further is dark.
  for (const Branch& b : branches) {
    if (b.steps != 13) continue;
    EXPECT_EQ(shot.at(b.to.x, b.to.y), yellow) << "tip (" << b.to.x << ", " << b.to.y << ")";
    test_support::Walker beyond(b.from.x, b.from.y, b.heading);
    beyond.forward(14);
    EXPECT_EQ(shot.at(beyond.x(), beyond.y()), black) << "beyond the tip (" << b.to.x << ", " << b.to.y << ")";
  }
}

// The plant of depth n: a left branch of 15 steps 20 degrees to the left and a
// right branch of 45 steps 20 degrees to the right, each carrying the plant of
// depth n - 1, with a flower at every right tip: two green lenses of two
// quarter arcs of radius 10, turned 60 degrees left and then 120 right of the
// branch, after which the turtle jumps back to the tip (drawing in green what
// the arcs left between) and the colour goes back to brown.
struct Plant {
  int branches = 0, flowers = 0;
};
void flower(test_support::Walker& turtle, Plant& plant) {
  ++plant.flowers;
  const int x = turtle.x(), y = turtle.y(), heading = turtle.heading();
  const auto lens = [&] {
    for (int half = 0; half < 2; ++half) {
      turtle.arc_right(90, 10, green);
      turtle.turn_right(90);
    }
  };
  turtle.turn_left(60);
  lens();
  turtle.turn_right(120);
  lens();
  turtle.turn_left(60);
  turtle.jump(x, y, heading);
  graph::setcolor(brown);
}
void grow(test_support::Walker& turtle, int depth, Plant& plant) {
  if (depth == 0) return;
  turtle.turn_left(20);
  turtle.forward(15);
  ++plant.branches;
  grow(turtle, depth - 1, plant);
  turtle.back(15);
  turtle.turn_right(40);
  turtle.forward(45);
  ++plant.branches;
  flower(turtle, plant);
  grow(turtle, depth - 1, plant);
  turtle.back(45);
  turtle.turn_left(20);
}

TEST(TreesChapter, ThePlantsBrownBranchesAndGreenLeaves) {
  Plant plant;
  const Point base = tree_base();
  test_support::Walker turtle(base.x - 1, base.y - 18, 0, {1, 18});
  const Picture expected = test_support::drawn_alone([&] {
    graph::setviewport(1, 18, 638, 478, true);
    graph::setcolor(brown);
    turtle.draw();
    grow(turtle, 6, plant);
  });
  ASSERT_EQ(plant.branches, 126);
  ASSERT_EQ(plant.flowers, 63);
  EXPECT_EQ(turtle.at().x, base.x) << "the plant ends where it started";
  EXPECT_EQ(turtle.at().y, base.y) << "the plant ends where it started";
  // Every branch, every leaf at its angle, and nothing else; the turtle is hidden.
  const auto shot = answered_no().shot(question);
  EXPECT_TRUE(same_picture(shot, expected, above_pane));
}

TEST(TreesChapter, TheQuestionInThePane) {
  const auto shot = answered_no().shot(question);
  const Picture pane = drawn_alone([] {
    draw_box({273, 419, 606, 462}, blue);
    draw_text(280, 420, "Voulez-vous suivre le mécanisme de"_cp437, yellow);
    draw_text(280, 430, "la récursivité binaire pas à pas ?"_cp437, yellow);
    draw_text(280, 450, "  (O or N)", yellow);
  });
  EXPECT_TRUE(same_picture(shot, pane, {273, 419, 606, 462}));
  // No key prompt with it: the prompt box of the tree was painted out.
  EXPECT_TRUE(all(shot, black, {15, 419, 149, 460}));
  // Answered N, the program goes on to the farewell, which reads no key.
  const auto& run = answered_no();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), question);
}

TEST(TreesChapterPace, TheTurtleStandsOneSecondBeforeTheTree) {
  // Typed during the second, the key is thrown away and Escape answers the
  // prompt; typed after it, the key answers the prompt and the question
  // ignores Escape.
  EXPECT_EQ(reads_with_key_after("arbres", answers(before_chapter), 990), tree_prompt);
  EXPECT_EQ(reads_with_key_after("arbres", answers(before_chapter), 1010), question);
}

TEST(TreesChapter, APendingScanCodeAnswersTheTreePrompt) {
  // The chapter before ends on an extended key: its zero answers that prompt,
  // its scan code the tree's; the question waits for a key of its own.
  const auto run = run_demo("arbres-pending", answers(before_chapter - 1) + "{END}n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), question);
  EXPECT_GT(count(run.shot(question), brown, above_pane), 0) << "the plant was drawn";
}

// The answer to the question: which keys it reads, and whether the
// step-by-step chapter follows. Spare keys follow, so a run that stops reading
// ended by itself.
struct Answer {
  const char* name;
  const char* keys;
  int reads;
  bool step_by_step;
};

void PrintTo(const Answer& a, std::ostream* out) { *out << '"' << a.keys << '"'; }

class Question : public testing::TestWithParam<Answer> {};

TEST_P(Question, ReadsUntilOOrN) {
  const Answer& a = GetParam();
  const auto run = run_demo(std::string("question-") + a.name, answers(tree_prompt) + a.keys + answers(step_by_step_reads + 8));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), tree_prompt + a.reads + (a.step_by_step ? step_by_step_reads : 0));
  // The step-by-step chapter's first screen has cleared the plant and shows
  // its procedure; without it the farewell reads no key.
  if (a.step_by_step) {
    const auto first = run.shot(tree_prompt + a.reads + 1);
    SCOPED_TRACE(first.path());
    EXPECT_EQ(count(first, brown, above_pane), 0);
    EXPECT_GT(count(first, yellow, {11, 36, 300, 200}), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, Question,
                         testing::Values(Answer{"O", "O", 1, true}, Answer{"LowerO", "o", 1, true},
                                         Answer{"N", "N", 1, false}, Answer{"LowerN", "n", 1, false},
                                         // End gives a zero, ignored, then its scan code 79, an O.
                                         Answer{"End", "{END}", 2, true},
                                         // Other keys are ignored, Escape too, and the question waits.
                                         Answer{"OthersThenN", "yq{ESC}{SPACE}{ENTER}0n", 7, false},
                                         // F1, Home and Down give zeros and the scan codes of ';', 'G' and 'P'.
                                         Answer{"ExtendedThenO", "{F1}{HOME}{DOWN}O", 7, true}),
                         [](const testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

}  // namespace
