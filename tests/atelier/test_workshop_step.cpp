// Step mode and the rounding lens, headless. The demo's own tree of the
// step-by-step chapter, typed into the workshop in step mode, must draw what
// that chapter draws, step for step; the call stack shows every active call
// with its input; step back gives the screen of the step before exactly. The
// lens's numbers and its ideal path are computed here on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "compare.h"
#include "demo_run.h"
#include "platform/graph.h"
#include "workshop_run.h"

namespace {

using test_support::Picture;
using test_support::Rect;
using test_support::text_at;
using workshoptest::row_y;
using workshoptest::workshop;

// The tree as the chapter shows it, in the workshop's language; red as there.
const std::string ARBRE =
    "POUR ARBRE :L{ENTER}SI :L < 25 [STOP]{ENTER}AV :L TD 45{ENTER}ARBRE :L / 2{ENTER}TG 90{ENTER}"
    "ARBRE :L / 2{ENTER}TD 45 RE :L{ENTER}FIN{ENTER}COULEUR 4{ENTER}LC RE 100 BC{ENTER}{F8}ARBRE 100{ENTER}";
constexpr int TREE_COMMANDS = 35;  // 7 calls with l >= 25, 5 moves and turns each

std::string steps(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Key reads before the first step: the run with the tree's keys alone.
int reads_before_steps() {
  static const int reads = workshop("step-prefix", ARBRE).key_reads();
  return reads;
}

const demotest::Run& stepped() {
  static const demotest::Run run = workshop("step-all", ARBRE + steps(TREE_COMMANDS));
  return run;
}

// The screen while the workshop waits before turtle command n (1-based) of the tree.
Picture before_command(int n) { return stepped().shot(reads_before_steps() + n); }

// The pixels of a region, as a picture of its own.
Picture region(const Picture& picture, Rect area) {
  Picture part(area.right - area.left + 1, area.bottom - area.top + 1);
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) part.set(x - area.left, y - area.top, picture.at(x, y));
  }
  return part;
}

bool same_pixels(const Picture& a, const Picture& b) {
  return test_support::differences(a, b, a.whole()) == 0;
}

// Stepping, the end of a program with turtle commands is told; not otherwise.
TEST(WorkshopStep, TheEndOfASteppedProgramIsTold) {
  const auto run = workshop("step-end", "{F8}AV 10 TD 90{ENTER}  ECRIS 1{ENTER}{F8}AV 10{ENTER}");
  EXPECT_NE(run.out.find("? AV 10 TD 90\nFin du programme.\n? ECRIS 1\n1\nPas à pas arrêté.\n? AV 10\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Fin du programme.", run.out.find("? ECRIS 1")), std::string::npos) << run.out;
  const auto en = workshop("step-end-en", "{F8}AV 10{ENTER} ", {"--lang", "en"});
  EXPECT_NE(en.out.find("? AV 10\nProgram ended.\n"), std::string::npos) << en.out;
}

TEST(WorkshopStep, TheStackShowsEveryActiveCallDeepestLast) {
  struct Case {
    int command;
    std::vector<const char*> stack;
    const char* marked;
    const char* rest;  // of the line after the marked word
  };
  const Case CASES[] = {
      {1, {"ARBRE :L = 100"}, "AV", " :L TD 45"},
      {2, {"ARBRE :L = 100"}, "TD", " 45"},
      {3, {"ARBRE :L = 100", "ARBRE :L = 50"}, "AV", " :L TD 45"},
      {5, {"ARBRE :L = 100", "ARBRE :L = 50", "ARBRE :L = 25"}, "AV", " :L TD 45"},
      {7, {"ARBRE :L = 100", "ARBRE :L = 50", "ARBRE :L = 25"}, "TG", " 90"},
      {10, {"ARBRE :L = 100", "ARBRE :L = 50"}, "TG", " 90"},  // back from the two calls with 25
  };
  for (const Case& c : CASES) {
    const Picture screen = before_command(c.command);
    const int first_row = 5 - static_cast<int>(c.stack.size());
    for (std::size_t k = 0; k < c.stack.size(); ++k) {
      EXPECT_TRUE(text_at(screen, 16, row_y(first_row + static_cast<int>(k)), c.stack[k], graph::WHITE))
          << "command " << c.command << ", call " << k;
    }
    if (first_row > 0) {
      EXPECT_EQ(test_support::count(screen, graph::WHITE, {16, row_y(first_row - 1), 600, row_y(first_row - 1) + 7}), 0)
          << "nothing above the outermost call, command " << c.command;
    }
    // The line being run, its word marked: red on a yellow block.
    const int x = 16 + (c.command == 2 ? 8 * 6 : 0);
    if (c.command == 2) {
      EXPECT_TRUE(text_at(screen, 16, row_y(5), "AV :L", graph::YELLOW));
    }
    EXPECT_TRUE(text_at(screen, x, row_y(5), c.marked, graph::RED)) << "command " << c.command;
    if (*c.rest != '\0') {
      EXPECT_TRUE(text_at(screen, x + 16, row_y(5), c.rest, graph::YELLOW)) << c.command;
    }
  }
}

TEST(WorkshopStep, DrawsTheTreeOfTheStepByStepChapterStepForStep) {
  // The chapter's screens at its key reads (as its own test reads them).
  constexpr int before_trees = 52, before_chapter = before_trees + 2, chapter_reads = 52;
  const demotest::Run& chapter = demotest::shared_run(
      "workshop-mecanisme", demotest::answers(before_trees + 1) + "O" + demotest::answers(chapter_reads));
  // The tree grows from (320, 348) there and from (320, 296) here: the workshop's window is shorter.
  constexpr Rect THERE{240, 170, 400, 365};
  constexpr Rect HERE{240, 118, 400, 313};
  std::vector<Picture> theirs;  // the chapter's drawings, each once, in order
  for (int n = 2; n <= chapter_reads; ++n) {
    Picture tree = region(chapter.shot(before_chapter + n), THERE);
    if (theirs.empty() || !same_pixels(tree, theirs.back())) theirs.push_back(std::move(tree));
  }
  ASSERT_GT(theirs.size(), 10u);
  std::vector<Picture> ours;
  for (int n = 1; n <= TREE_COMMANDS; ++n) ours.push_back(region(before_command(n), HERE));
  ours.push_back(region(stepped().final_shot(), HERE));
  // Every drawing of the chapter comes in ours, in the same order; both end with the whole tree.
  std::size_t at = 0;
  for (std::size_t k = 0; k < theirs.size(); ++k) {
    while (at < ours.size() && !same_pixels(ours[at], theirs[k])) ++at;
    ASSERT_LT(at, ours.size()) << "the chapter's drawing " << k << " never comes";
  }
  EXPECT_TRUE(same_pixels(ours.back(), theirs.back()));
}

TEST(WorkshopStep, StepBackGivesThePreviousScreenExactly) {
  // Eight steps, back one (F7), then one more key at the step shown again.
  const auto run = workshop("step-back", ARBRE + steps(8) + "{F7} ");
  const Picture again = run.shot(run.key_reads());
  EXPECT_TRUE(test_support::same_picture(again, before_command(8)));
  // Backspace steps back too.
  const auto backspace = workshop("step-backspace", ARBRE + steps(8) + "{BS} ");
  EXPECT_TRUE(test_support::same_picture(backspace.shot(backspace.key_reads()), before_command(8)));
  // F10 before TD 45 of the call with 50 (command 4) steps over the call with 25
  // that follows: the next stop is TG 90 of the call with 50, command 10.
  const auto over = workshop("step-over", ARBRE + steps(3) + "{F10} ");
  EXPECT_TRUE(test_support::same_picture(over.shot(over.key_reads()), before_command(10)));
}

TEST(WorkshopStep, EscapeLeavesStepModeAndTheProgramRunsOn) {
  const auto run = workshop("step-escape", ARBRE + steps(3) + "{ESC}");
  EXPECT_TRUE(same_pixels(region(run.final_shot(), workshoptest::TURTLE_WINDOW),
                          region(stepped().final_shot(), workshoptest::TURTLE_WINDOW)));
}

// ---- the lens ------------------------------------------------------------------------------

// The library's move of forwrd(1) at a heading: exact values rounded half away
// from zero, but for the eight headings where a component is a half, settled
// as the library settles them.
std::pair<int, int> library_step(int heading) {
  switch (heading) {
    case 30: return {0, -1};
    case 60: return {1, -1};
    case 120: return {1, 0};
    case 150: return {1, 1};
    case 210: return {0, 1};
    case 240: return {-1, 1};
    case 300: return {-1, 0};
    case 330: return {-1, -1};
    default: break;
  }
  const double a = (90.0 - heading) * std::numbers::pi / 180.0;
  return {static_cast<int>(std::lround(std::cos(a))), static_cast<int>(-std::lround(std::sin(a)))};
}

std::string two_decimals(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

TEST(WorkshopLens, TheFullTurnOfOneStepsTellsItsDriftAndDrawsTheIdealCircle) {
  const auto run = workshop("lens", "CT{ENTER}LOUPE{ENTER}REPETE 360 [AV 1 TD 1]{ENTER}");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The lines the lens tells, computed apart.
  std::string expected;
  int x = 0, y = 0;
  double ix = 0, iy = 0;
  int min_ix = 0, max_ix = 0, min_iy = 0, max_iy = 0;
  for (int heading = 0; heading < 360; ++heading) {
    const auto [dx, dy] = library_step(heading);
    const double a = (90.0 - heading) * std::numbers::pi / 180.0;
    x += dx;
    y += dy;
    ix += std::cos(a);
    iy -= std::sin(a);
    min_ix = std::min(min_ix, static_cast<int>(std::lround(ix)));
    max_ix = std::max(max_ix, static_cast<int>(std::lround(ix)));
    min_iy = std::min(min_iy, static_cast<int>(std::lround(iy)));
    max_iy = std::max(max_iy, static_cast<int>(std::lround(iy)));
    const double drift = std::hypot(x - ix, y - iy);
    expected += "AV 1 : exact (" + two_decimals(std::cos(a)) + ", " + two_decimals(-std::sin(a)) + "), arrondi (" +
                std::to_string(dx) + ", " + std::to_string(dy) + "), écart : " + two_decimals(drift) +
                (drift < 2 ? " pixel\n" : " pixels\n");
  }
  const std::string told = run.out.substr(run.out.find("AV 1 : "));
  EXPECT_EQ(told, expected);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The turtle's figure spans 121 pixels, the ideal one about 114.6: light cyan, drawn over.
  const Picture screen = run.final_shot();
  constexpr int X0 = 320, Y0 = 196;  // the turtle's start on the screen
  const auto white = test_support::bounds(screen, graph::WHITE, workshoptest::TURTLE_WINDOW);
  const auto cyan = test_support::bounds(screen, graph::LIGHTCYAN, workshoptest::TURTLE_WINDOW);
  ASSERT_TRUE(white && cyan);
  EXPECT_EQ(white->left, X0);
  EXPECT_EQ(white->right, X0 + 120);
  EXPECT_EQ(white->top, Y0 - 61);
  EXPECT_EQ(white->bottom, Y0 + 59);
  EXPECT_EQ(cyan->left, X0 + min_ix);
  EXPECT_EQ(cyan->right, X0 + max_ix);
  EXPECT_EQ(cyan->top, Y0 + min_iy);
  EXPECT_EQ(cyan->bottom, Y0 + max_iy);
  EXPECT_EQ(max_ix - min_ix, 115) << "114.6 rounded: the ideal circle's span";
}

TEST(WorkshopLens, LongMovesDriftLittleAndJumpsStartAgain) {
  // At heading 45, 100 steps move exactly (70.71, -70.71) and by (71, -71): 0.41 pixel off.
  const auto run = workshop("lens-45", "LOUPE{ENTER}TD 45 AV 100{ENTER}ORIGINE AV 10{ENTER}", {"--lang", "en"});
  EXPECT_NE(run.out.find("FD 100: exact (70.71, -70.71), rounded (71, -71), drift: 0.41 pixels\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("FD 10: exact (0.00, -10.00), rounded (0, -10), drift: 0.00 pixels\n"), std::string::npos)
      << "HOME puts the ideal turtle back on the turtle:\n" << run.out;
}

}  // namespace
