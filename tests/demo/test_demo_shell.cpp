// The demo's shell as a user meets it: the banner, the refusal of other
// adapters, the key prompts and Escape, the flush before each prompt, the
// screen frame (border, title bar, pane, prompt box), and the exit code of a
// run that lost its recording.
#include <gtest/gtest.h>

#include <string>

#include "demo_run.h"

namespace {

using namespace demotest;

constexpr int title_prompts = 1;
constexpr int robot_prompts = 10;
constexpr int figures_prompts = 5;
constexpr int arcs_prompts = 13;     // with the key that closes infotur
constexpr int theorem_prompts = 13;  // with the keys that close infoxyi and infowt
constexpr int drawings_prompts = 10;  // with the keys that stop the two animations
constexpr int trees_prompts = 1;
constexpr int all_prompts = title_prompts + robot_prompts + figures_prompts + arcs_prompts + theorem_prompts +
                            drawings_prompts + trees_prompts;
constexpr int step_by_step_prompts = 52;  // after the answer O to the question that follows the trees

std::string banner() {
  std::string rule;
  for (int i = 0; i < 27; ++i) rule += "═";
  return " " + rule + " TORTDEMO ver. 1.0  (c) 2026 les développeurs du projet Tortel " + rule + " \n";
}

const std::string not_vga =
    "Tortel.tpu est actuellement prévu pour une carte VGA couleur \n"
    "ou mono. Vous pouvez essayer Tortel sur une autre carte, \n"
    "mais pas cette cette démo.\n";

TEST(DemoShell, AnsweringEveryPromptRunsTheChaptersAndEndsNormally) {
  const auto run = run_demo("every-prompt", answers(all_prompts) + "O" + answers(step_by_step_prompts + 4));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), all_prompts + 1 + step_by_step_prompts);
  EXPECT_EQ(run.out, banner());
  EXPECT_EQ(run.err, "");
  // The farewell is the last screen: its red panel low on the cleared screen,
  // every figure of its rounds erased.
  const auto last = run.final_shot();
  SCOPED_TRACE(last.path());
  EXPECT_TRUE(all(last, 0, {0, 0, 639, 396}));
  EXPECT_GT(count(last, red, {128, 397, 511, 445}), 0);
}

// A recording that cannot be written does not stop the demo: it is told at
// once, the run goes to its end, and the exit code says that a file was lost.
TEST(DemoShell, AFullDiskUnderTheRecordingIsToldAndEndsWithCode4) {
  const auto run = run_demo("wav-full", answers(all_prompts) + "N", {"--wav", "/dev/full"});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_EQ(run.key_reads(), all_prompts + 1) << "every prompt and the question, then the farewell";
  EXPECT_EQ(run.out, banner());
  EXPECT_EQ(run.err, "cannot write /dev/full: No space left on device\n");
}

TEST(DemoShell, OtherAdaptersGetThreeLinesAndNoScreen) {
  const struct {
    const char* adapter;
    std::string console;
  } cases[] = {
      {"ega", banner() + not_vga},
      {"cga", banner() + not_vga},
      {"herc", banner() + not_vga},
      {"none", "Erreur n°:-2\n" + banner() + not_vga},
  };
  for (const auto& c : cases) {
    const auto run = run_demo(std::string("adapter-") + c.adapter, answers(3), {"--adapter", c.adapter});
    EXPECT_EQ(run.exit_code, 0) << c.adapter;
    EXPECT_EQ(run.out, c.console) << c.adapter;
    EXPECT_EQ(run.key_reads(), 0) << c.adapter;
  }
}

class EscapeAtPrompt : public testing::TestWithParam<int> {};

TEST_P(EscapeAtPrompt, EndsTheProgramAtOnce) {
  const int prompt = GetParam();
  const auto run = run_demo("escape-" + std::to_string(prompt), answers(prompt - 1) + "{ESC}" + answers(5));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), prompt);
  EXPECT_EQ(run.out, banner());
  EXPECT_EQ(run.err, "");
  // Every frame prompt is painted out before the program ends; the robot's key
  // is read with the pane showing instead.
  const auto last = run.final_shot();
  SCOPED_TRACE(last.path());
  EXPECT_EQ(count(last, red, {15, 419, 143, 455}), 0);
}

// The prompts of the first three chapters; each later chapter's tests try Escape
// at each of its own reads (the inspection panels' reads do not end the program).
INSTANTIATE_TEST_SUITE_P(EveryPrompt, EscapeAtPrompt,
                         testing::Range(1, title_prompts + robot_prompts + figures_prompts + 1));

TEST(DemoShell, KeysTypedDuringAnAnimationDoNotAnswerThePrompt) {
  // The first figures row animates for seconds: a key typed a second into it
  // is thrown away by the next prompt, which then takes Escape.
  const std::string before = answers(title_prompts + robot_prompts);
  const auto typed_ahead = run_demo("typed-ahead", before + "{WAIT 1000}y{ESC}");
  EXPECT_EQ(typed_ahead.exit_code, 0);
  EXPECT_EQ(typed_ahead.key_reads(), title_prompts + robot_prompts + 1);
  // Typed when the prompt is up, the same key does answer it.
  const auto typed_at_prompt = run_demo("typed-at-prompt", before + "y{ESC}");
  EXPECT_EQ(typed_at_prompt.key_reads(), title_prompts + robot_prompts + 2);
}

TEST(DemoShell, AnExtendedKeyAnswersTwoPrompts) {
  // End gives a zero, then its scan code at the next read, past the flush.
  const auto run = run_demo("extended-key", "{END}{ESC}");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), 3);
}

TEST(DemoShell, TheFrameAroundEveryChapter) {
  // The first key read of the turtle introduction: frame, pane and prompt.
  const auto run = run_demo("frame", answers(1) + "{ESC}");
  const auto shot = run.shot(2);
  SCOPED_TRACE(shot.path());
  ASSERT_EQ(shot.width(), 640);
  ASSERT_EQ(shot.height(), 480);

  EXPECT_TRUE(outline(shot, yellow, {0, 0, 639, 479})) << "screen border";
  EXPECT_TRUE(all(shot, yellow, {0, 17, 639, 17})) << "title bar outline";
  // The title bar is red around its yellow texts.
  EXPECT_TRUE(all(shot, red, {1, 1, 638, 3}));
  EXPECT_TRUE(all(shot, red, {1, 12, 638, 16}));
  // "La tortue est un robot" is centred: 22 characters from x = 320 - 88.
  EXPECT_TRUE(title_reads(shot, "La tortue est un robot"));

  // The drawing area was cleared; the house is not drawn yet, the turtle
  // sits at its centre (320, 248).
  EXPECT_TRUE(all(shot, black, {1, 18, 250, 400}));
  EXPECT_TRUE(all(shot, black, {400, 18, 638, 400}));
  EXPECT_GT(count(shot, 9, {305, 233, 335, 263}), 0) << "the turtle's image";

  // The Programming pane: a blue face with a yellow outline, a red shadow 6
  // right and 5 down, and the red label box above it.
  // The label box covers the middle of its top edge.
  EXPECT_TRUE(all(shot, yellow, {272, 415, 319, 415}));
  EXPECT_TRUE(all(shot, yellow, {416, 415, 607, 415}));
  EXPECT_TRUE(all(shot, yellow, {272, 463, 607, 463}));
  EXPECT_TRUE(all(shot, yellow, {272, 415, 272, 463}));
  EXPECT_TRUE(all(shot, yellow, {607, 415, 607, 463}));
  EXPECT_TRUE(all(shot, blue, {273, 459, 606, 462}));
  EXPECT_TRUE(all(shot, red, {608, 420, 613, 468})) << "pane shadow, right";
  EXPECT_TRUE(all(shot, red, {278, 464, 613, 468})) << "pane shadow, bottom";
  EXPECT_EQ(count(shot, red, {608, 415, 613, 419}), 0) << "the shadow starts 5 down";
  EXPECT_TRUE(all(shot, red, {320, 403, 415, 405})) << "label box";
  EXPECT_TRUE(text_at(shot, 323, 406, "Programming", yellow));
  EXPECT_TRUE(all(shot, black, {416, 403, 430, 414})) << "right of the label";
  // The code lines start at (280, 420), 10 apart.
  EXPECT_TRUE(pane_line_reads(shot, 1, "La tortue est un robot qui peut avancer,"));
  EXPECT_TRUE(pane_line_reads(shot, 4, "se montrer ou se cacher."));

  // The key prompt: red face with a yellow outline, blue shadow, three lines.
  EXPECT_TRUE(outline(shot, yellow, {15, 419, 142, 455}));
  EXPECT_TRUE(all(shot, red, {16, 452, 141, 454}));
  EXPECT_TRUE(all(shot, red, {143, 420, 143, 454})) << "face right of the outline";
  EXPECT_TRUE(all(shot, blue, {144, 424, 149, 460})) << "prompt shadow, right";
  EXPECT_TRUE(all(shot, blue, {21, 456, 149, 460})) << "prompt shadow, bottom";
  // Its three lines from (18, 423), 10 apart.
  EXPECT_TRUE(prompt_shown(shot));
}

}  // namespace
