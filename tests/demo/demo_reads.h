// demo_reads.h - the key reads of a whole run of the demo, chapter by chapter:
// how many each chapter makes when every read is answered at once, what each
// one is (a frame prompt, an inspection panel's key, the key that stops an
// animation, the question after the trees), the keys that answer them, and the
// frame's key prompt box. Every chapter test counts its reads from here.
#pragma once

#include <string>

#include "picture.h"

namespace demotest {

// What a key read of the demo is.
enum class ReadKind {
  prompt,     // the frame's "Press. 1 touche" box: Escape ends the program
  panel,      // an inspection panel's key: any key closes it, Escape too
  animation,  // the key that stopped an animation or the robot: Escape ends the program
  question,   // the question after the trees: only O and N count
};

// Key reads of chapters 1 to 9: the title screen, the robot (nine prompts and
// the walk's key), the figures, the arcs (the inspection panel's key at 12),
// the theorem (the panels' keys at 5 and 10), the drawings (the two
// animations' keys at 9 and 10), the trees (the prompt and the question,
// answered at once), the step-by-step chapter, the farewell (none).
inline constexpr int CHAPTER_READS[] = {0, 1, 10, 5, 13, 13, 10, 2, 52, 0};

constexpr int reads_of(int chapter) { return CHAPTER_READS[chapter]; }

// The reads of a whole run before the chapter, the question answered with O
// (step_by_step) or N; chapter 8 runs only after an O.
constexpr int reads_before(int chapter, bool step_by_step = false) {
  int reads = 0;
  for (int c = 1; c < chapter; ++c)
    if (c != 8 || step_by_step) reads += CHAPTER_READS[c];
  return reads;
}

// The read of the question, in a whole run.
inline constexpr int QUESTION_READ = reads_before(7) + 2;

// What the chapter's read (1-based) is.
constexpr ReadKind kind_of(int chapter, int read) {
  if ((chapter == 2 && read == 10) || (chapter == 6 && read >= 9)) return ReadKind::animation;
  if ((chapter == 4 && read == 12) || (chapter == 5 && (read == 5 || read == 10))) return ReadKind::panel;
  if (chapter == 7 && read == 2) return ReadKind::question;
  return ReadKind::prompt;
}

// Keys that answer the first n reads of a whole run at once: a plain key at
// each, O at the question when step_by_step (else N).
std::string answering(int n, bool step_by_step = true);

// The frame's key prompt box, face (15, 419)-(143, 455), its shadow 6 right and
// 5 down in blue.
inline constexpr test_support::Rect PROMPT_BOX{15, 419, 143, 455};

}  // namespace demotest
