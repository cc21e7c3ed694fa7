// The demo's shell as a user meets it: the banner, the refusal of other
// adapters, the key prompts and Escape, the flush before each prompt, the
// screen frame (border, title bar, pane, prompt box), and the exit code of a
// run that lost its recording.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"

namespace {

using namespace demotest;
using test_support::same_picture;

// Every read up to the question, which is answered too.
constexpr int up_to_the_question = QUESTION_READ;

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
  const auto run = run_demo("every-prompt", answering(reads_before(9, true)) + answers(4));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), reads_before(9, true));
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
  const auto run = run_demo("wav-full", answering(up_to_the_question, false), {"--wav", "/dev/full"});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_EQ(run.key_reads(), reads_before(9)) << "every prompt and the question, then the farewell";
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

// A read of a whole run (the question answered with O) and what Escape does
// there: a frame prompt or an animation's key ends the program at once; an
// inspection panel takes it as any key, so the next read is answered and
// Escape ends the one after; the question ignores it and takes the N after it.
struct EscapeRead {
  int read;  // in the whole run
  int chapter, in_chapter;
  ReadKind kind;
};

std::vector<EscapeRead> every_read() {
  std::vector<EscapeRead> reads;
  for (int chapter = 1; chapter <= 8; ++chapter)
    for (int k = 1; k <= reads_of(chapter); ++k)
      reads.push_back({reads_before(chapter, true) + k, chapter, k, kind_of(chapter, k)});
  return reads;
}

std::string name_of(const testing::TestParamInfo<EscapeRead>& info) {
  constexpr const char* chapters[] = {"", "Title", "Robot", "Figures", "Arcs", "Theorem", "Drawings", "Trees",
                                      "StepByStep"};
  constexpr const char* kinds[] = {"Prompt", "Panel", "Animation", "Question"};
  char read[8];
  std::snprintf(read, sizeof read, "%03d", info.param.read);
  return std::string("Read") + read + "_" + chapters[info.param.chapter] + std::to_string(info.param.in_chapter) +
         "_" + kinds[static_cast<int>(info.param.kind)];
}

void PrintTo(const EscapeRead& r, std::ostream* out) {
  *out << "read " << r.read << " (chapter " << r.chapter << ", read " << r.in_chapter << ")";
}

class EscapeAtRead : public testing::TestWithParam<EscapeRead> {};

TEST_P(EscapeAtRead, EndsTheProgramWhereTheReadSaysSo) {
  const EscapeRead& r = GetParam();
  const auto run = run_demo("escape-" + std::to_string(r.read), answering(r.read - 1) + "{ESC}N{ESC}");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, banner());
  EXPECT_EQ(run.err, "");
  const int reads = r.kind == ReadKind::panel ? r.read + 2 : r.kind == ReadKind::question ? r.read + 1 : r.read;
  ASSERT_EQ(run.key_reads(), reads);
  const auto last = run.final_shot();
  switch (r.kind) {
    case ReadKind::prompt:
    case ReadKind::panel:  // the prompt after the next read took Escape
      EXPECT_EQ(count(last, red, PROMPT_BOX), 0) << "the key prompt box is painted out in " << last.path();
      break;
    case ReadKind::animation:
      EXPECT_TRUE(same_picture(last, run.shot(r.read))) << "nothing is drawn after the read";
      break;
    case ReadKind::question:
      // N went on to the farewell, which the last Escape ended after a round.
      EXPECT_TRUE(all(last, black, {0, 0, 639, 396})) << last.path();
      EXPECT_GT(count(last, red, {128, 397, 511, 445}), 0) << last.path();
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRead, EscapeAtRead, testing::ValuesIn(every_read()), name_of);

TEST(DemoShell, KeysTypedDuringAnAnimationDoNotAnswerThePrompt) {
  // The first figures row animates for seconds: a key typed a second into it
  // is thrown away by the next prompt, which then takes Escape.
  const std::string before = answering(reads_before(3));
  const auto typed_ahead = run_demo("typed-ahead", before + "{WAIT 1000}y{ESC}");
  EXPECT_EQ(typed_ahead.exit_code, 0);
  EXPECT_EQ(typed_ahead.key_reads(), reads_before(3) + 1);
  // Typed when the prompt is up, the same key does answer it.
  const auto typed_at_prompt = run_demo("typed-at-prompt", before + "y{ESC}");
  EXPECT_EQ(typed_at_prompt.key_reads(), reads_before(3) + 2);
}

TEST(DemoShell, KeysTypedDuringThePlantDoNotAnswerTheQuestion) {
  // Paced like the PC, the plant takes a while to grow: an O typed meanwhile
  // is emptied from the keyboard before the question reads, and N answers it.
  const auto run = run_demo("question-typed-ahead", answering(QUESTION_READ - 1) + "{WAIT 1}on", {"--speed", "period"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), QUESTION_READ);
  // No step-by-step chapter: the farewell came next.
  const auto last = run.final_shot();
  EXPECT_TRUE(all(last, black, {0, 0, 639, 396})) << last.path();
  EXPECT_GT(count(last, red, {128, 397, 511, 445}), 0) << last.path();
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
