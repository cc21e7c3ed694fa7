// The trees chapter as the user sees it: the binary tree at its key prompt, the
// plant with its leaves and the question in the pane, the one-second wait
// before the tree, and how the question takes its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "demo_run.h"
#include "platform/cp437.h"
#include "reference_screen.h"
#include "turtle_paths.h"

namespace {

using namespace demotest;
using namespace cp437::literals;

constexpr int before_chapter = 52;  // key reads of the chapters before this one
constexpr int tree_prompt = before_chapter + 1;
constexpr int question = before_chapter + 2;  // the first read of the answer
constexpr int step_by_step_reads = 52;

enum : int { green = 2, brown = 6 };

// The drawing area above the Programming pane.
constexpr Rect above_pane{1, 18, 638, 402};

// Where the turtle's image stands at the tree's base.
Rect turtle_at_base() {
  const Point base = tree_base();
  return {base.x - 14, base.y - 14, base.x + 16, base.y + 16};
}

const Run& answered_no() { return shared_run("arbres", answers(tree_prompt) + "n"); }

// "Arbres et récursivité binaire", 29 characters, starts at x = 204.
TEST(TreesChapter, TitleBar) {
  const auto shot = answered_no().shot(tree_prompt);
  Reference title;
  EXPECT_TRUE(matches(shot, title.title_bar("Arbres et récursivité binaire"_cp437), {1, 1, 638, 16}));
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
  Reference tree;
  tree.draw([&] {
    graph::setcolor(yellow);
    for (const Branch& b : branches) graph::line(b.from.x, b.from.y, b.to.x, b.to.y);
  });
  EXPECT_TRUE(matches(shot, tree, above_pane, {turtle_at_base()}));

  // The eight tips of 13 steps end where the formula puts them, one step
  // further is dark.
  for (const Branch& b : branches) {
    if (b.steps != 13) continue;
    EXPECT_EQ(shot.at(b.to.x, b.to.y), yellow) << "tip (" << b.to.x << ", " << b.to.y << ")";
    const Point next = step(b.from, b.heading, 14);
    EXPECT_EQ(shot.at(next.x, next.y), black) << "beyond the tip (" << b.to.x << ", " << b.to.y << ")";
  }

  // The turtle stands shown at the base, where the tree ends.
  const auto turtle = bounds(shot, light_blue, turtle_at_base());
  ASSERT_TRUE(turtle.has_value()) << "the turtle is shown";
  EXPECT_NEAR((turtle->left + turtle->right) / 2.0, tree_base().x, 2);
  EXPECT_EQ(count(shot, light_blue, above_pane), count(shot, light_blue, turtle_at_base()));
}

// The plant of depth n from a point at a heading: a left branch of 15 steps 20
// degrees to the left and a right branch of 45 steps 20 degrees to the right,
// each carrying the plant of depth n - 1, with a flower at every right tip.
void plant(Point from, int heading, int depth, std::vector<Branch>& branches, std::vector<Point>& flowers) {
  if (depth == 0) return;
  const Point left = step(from, heading - 20, 15);
  branches.push_back({from, left, normal_heading(heading - 20), 15});
  plant(left, heading - 20, depth - 1, branches, flowers);
  const Point right = step(from, heading + 20, 45);
  branches.push_back({from, right, normal_heading(heading + 20), 45});
  flowers.push_back(right);
  plant(right, heading + 20, depth - 1, branches, flowers);
}

TEST(TreesChapter, ThePlantsBrownBranchesAndGreenLeaves) {
  std::vector<Branch> branches;
  std::vector<Point> flowers;
  plant(tree_base(), 0, 6, branches, flowers);
  ASSERT_EQ(branches.size(), 126u);
  ASSERT_EQ(flowers.size(), 63u);
  Reference reference;
  reference.draw([&] {
    graph::setcolor(brown);
    for (const Branch& b : branches) graph::line(b.from.x, b.from.y, b.to.x, b.to.y);
  });
  // Each flower's two lenses of radius 10 reach about 14 pixels from its tip.
  const auto near_a_flower = [&](int x, int y) {
    return std::any_of(flowers.begin(), flowers.end(),
                       [&](Point f) { return (x - f.x) * (x - f.x) + (y - f.y) * (y - f.y) <= 16 * 16; });
  };

  const auto shot = answered_no().shot(question);
  SCOPED_TRACE(shot.path());
  long branch_away_from_flowers = 0, faults = 0;
  for (int y = above_pane.top; y <= above_pane.bottom && faults < 10; ++y) {
    for (int x = above_pane.left; x <= above_pane.right && faults < 10; ++x) {
      const int colour = shot.at(x, y);
      const bool on_branch = reference.at(x, y) == brown;
      const bool near = near_a_flower(x, y);
      std::string fault;
      if (colour == brown && !on_branch) fault = "brown off the branches";
      if (colour == green && !near) fault = "green away from the flowers";
      if (colour != black && colour != brown && colour != green) fault = "colour " + std::to_string(colour);
      if (on_branch && colour != brown && (colour != green || !near)) fault = "branch not drawn";
      if (!fault.empty()) {
        ++faults;
        ADD_FAILURE() << fault << " at (" << x << ", " << y << ")";
      }
      branch_away_from_flowers += on_branch && !near;
    }
  }
  // Hundreds of branch pixels lie away from every flower, and all of them are
  // brown (checked above): the colour came back after each flower.
  EXPECT_GT(branch_away_from_flowers, 500);
  for (const Point& f : flowers)
    EXPECT_GT(count(shot, green, {f.x - 16, f.y - 16, f.x + 16, f.y + 16}), 20)
        << "leaves at (" << f.x << ", " << f.y << ")";
  EXPECT_EQ(count(shot, light_blue, above_pane), 0) << "the turtle is hidden";
}

TEST(TreesChapter, TheQuestionInThePane) {
  const auto shot = answered_no().shot(question);
  Reference pane;
  pane.box({273, 419, 606, 462}, blue)
      .text(280, 420, "Voulez-vous suivre le mécanisme de"_cp437, yellow)
      .text(280, 430, "la récursivité binaire pas à pas ?"_cp437, yellow)
      .text(280, 450, "  (O or N)", yellow);
  EXPECT_TRUE(matches(shot, pane, {273, 419, 606, 462}));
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
  const char* keys;
  int reads;
  bool step_by_step;
};

void PrintTo(const Answer& a, std::ostream* out) { *out << '"' << a.keys << '"'; }

class Question : public testing::TestWithParam<Answer> {};

TEST_P(Question, ReadsUntilOOrN) {
  const Answer& a = GetParam();
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  const auto run = run_demo("question-" + name, answers(tree_prompt) + a.keys + answers(step_by_step_reads + 8));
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
                         testing::Values(Answer{"O", 1, true}, Answer{"o", 1, true}, Answer{"N", 1, false},
                                         Answer{"n", 1, false},
                                         // End gives a zero, ignored, then its scan code 79, an O.
                                         Answer{"{END}", 2, true},
                                         // Other keys are ignored, Escape too, and the question waits.
                                         Answer{"yq{ESC}{SPACE}{ENTER}0n", 7, false},
                                         // F1, Home and Down give zeros and the scan codes of ';', 'G' and 'P'.
                                         Answer{"{F1}{HOME}{DOWN}O", 7, true}));

TEST(TreesChapter, TheQuestionThrowsAwayKeysTypedBeforeIt) {
  // Paced like the PC, the plant takes a while to grow: an O typed meanwhile
  // is emptied from the keyboard before the question reads.
  const auto run = run_demo("question-typed-ahead", answers(tree_prompt) + "{WAIT 1}on", {"--speed", "period"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), question);
  // No step-by-step chapter: the farewell came next.
  EXPECT_GT(count(run.final_shot(), red, {128, 397, 511, 445}), 0);
}

}  // namespace
