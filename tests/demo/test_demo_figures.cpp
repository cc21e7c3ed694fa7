// The regular figures chapter as the user sees it at its five key reads: three
// rows of polygons from the triangle to the octagon (standing above their start
// point, then hanging below it), the explanation panel, the turtle back at the
// origin, and the pace of the first two rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "demo_reads.h"
#include "demo_run.h"
#include "platform/cp437.h"

namespace {

using namespace demotest;
using namespace cp437::literals;

constexpr int before_chapter = reads_before(3);

// Where each polygon starts on the screen: x for n = 3..8, y for each row.
constexpr int start_x[] = {129, 193, 257, 321, 384, 448};
constexpr int row_y[] = {114, 162, 305};
// The band of screen rows that holds each row of polygons.
constexpr Rect row_band[] = {{1, 50, 638, 120}, {1, 156, 638, 215}, {1, 299, 638, 349}};

// The side of the polygon of n sides, for n = 3..8: 64 / (n / 2) rounded.
constexpr int side[] = {43, 32, 26, 21, 18, 16};

// The longest horizontal run of the colour on screen row y.
int longest_run(const Shot& shot, int colour, int y) {
  int longest = 0;
  for (int x = 0, run = 0; x < shot.width(); ++x) {
    run = shot.at(x, y) == colour ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

const Run& whole_run() { return shared_run("figures", answers(reads_before(4))); }

// The screen at the chapter's n-th key read (1..5).
Shot at_read(int n) { return whole_run().shot(before_chapter + n); }

TEST(RegularFigures, ThreeRowsOfPolygons) {
  const auto rows = at_read(3);
  SCOPED_TRACE(rows.path());
  // "Quelques figures géométriques régulières ...": 44 characters from x = 144.
  EXPECT_TRUE(title_reads(rows, "Quelques figures géométriques régulières ..."_cp437));

  for (int row = 0; row < 3; ++row) {
    for (int n = 3; n <= 8; ++n) {
      const int x = start_x[n - 3], y = row_y[row];
      const std::string where = "row " + std::to_string(row + 1) + ", " + std::to_string(n) + " sides";
      EXPECT_EQ(rows.at(x, y), n) << where << ": the start point";
      const auto polygon = bounds(rows, n, row_band[row]);
      ASSERT_TRUE(polygon.has_value()) << where;
      if (row == 0) {  // stands on its start point
        EXPECT_EQ(polygon->bottom, y) << where;
        EXPECT_LT(polygon->top, y - 25) << where;
      } else if (row == 1) {  // goes down from it, then east along the bottom
        EXPECT_GE(polygon->bottom, y + 10) << where;
        EXPECT_GE(longest_run(rows, n, polygon->bottom), side[n - 3]) << where;
      } else {  // hangs below it
        EXPECT_EQ(polygon->top, y) << where;
        EXPECT_GT(polygon->bottom, y + 25) << where;
      }
      // About as wide as its neighbours apart, no wider.
      EXPECT_GT(polygon->right - polygon->left, 30) << where;
      EXPECT_LT(polygon->right - polygon->left, 50) << where;
    }
  }
  // Row 3 is drawn from row 2's headings but turning right: it lies to the
  // left of its start points, row 1 to the right.
  EXPECT_EQ(bounds(rows, 4, row_band[0])->left, start_x[1]);
  EXPECT_EQ(bounds(rows, 4, row_band[2])->right, start_x[1]);
  EXPECT_EQ(count(rows, light_blue, {1, 18, 638, 400}), 0) << "the turtle is hidden for row 3";
}

TEST(RegularFigures, ThePaneShowsEachRowsStatements) {
  const std::array<std::array<std::string_view, 4>, 5> lines{{
      {"showturtle;", "setposxyh(xcor,ycor,heading);", "polyright(nb_side,color);", "pause:=200;"},
      {"showturtle;", "setposxyh(xcor,ycor,heading);", "polyleft(nb_side,color);", "pause:=100;"},
      {"hideturtle;", "setposxyh(xcor,ycor,heading);", "polyright(nb_side,color);", "pause:=0;"},
      {"hideturtle;", "setposxyh(xcor,ycor,heading);", "polyright(nb_side,color);", "pause:=0;"},
      {"penup;", "origin;", "showturtle;", ""},
  }};
  for (int read = 1; read <= 5; ++read) {
    const auto shot = at_read(read);
    SCOPED_TRACE(shot.path());
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(pane_line_reads(shot, k, lines[read - 1][k - 1])) << "read " << read;
    EXPECT_TRUE(prompt_shown(shot)) << "read " << read;
  }
}

TEST(RegularFigures, RowsAppearOneAtATime) {
  for (int shown = 1; shown <= 2; ++shown) {
    const auto shot = at_read(shown);
    SCOPED_TRACE(shot.path());
    for (int row = 0; row < 3; ++row)
      for (int n = 3; n <= 8; ++n)
        EXPECT_EQ(bounds(shot, n, row_band[row]).has_value(), row < shown)
            << "read " << shown << ", row " << row + 1 << ", " << n << " sides";
    // The turtle is shown at the end of the row's octagon.
    EXPECT_GT(count(shot, light_blue, {430, row_y[shown - 1] - 20, 470, row_y[shown - 1] + 20}), 0);
  }
}

TEST(RegularFigures, ExplanationPanelThenTheTurtleAtTheOrigin) {
  const auto panel = at_read(4);
  SCOPED_TRACE(panel.path());
  EXPECT_TRUE(outline(panel, yellow, {32, 350, 605, 377}));
  EXPECT_TRUE(all(panel, light_blue, {33, 351, 34, 376}));
  EXPECT_TRUE(all(panel, light_red, {606, 355, 611, 382}));
  EXPECT_TRUE(all(panel, light_red, {38, 378, 611, 382}));
  // Two lines from (35, 355), 10 apart; the first is cut at the panel's
  // right edge.
  EXPECT_TRUE(texts_at(panel,
                       {{35, 355, "polyright et polyleft sont des applications du théorème du tour complet de"_cp437},
                        {35, 365, "de la tortue. (Voir plus loin)"}},
                       yellow, {}, Rect{33, 351, 604, 376}));
  EXPECT_EQ(count(panel, yellow, {606, 355, 638, 362}), 0) << "nothing of the first line beyond the panel";

  const auto origin = at_read(5);
  SCOPED_TRACE(origin.path());
  const auto turtle = bounds(origin, light_blue, {1, 18, 638, 349});
  ASSERT_TRUE(turtle.has_value());
  EXPECT_NEAR((turtle->left + turtle->right) / 2, 320, 4);
  EXPECT_NEAR((turtle->top + turtle->bottom) / 2, 248, 8);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(pane_line_shown(origin, k), k < 4) << "pane line " << k;

}

// Whether a key typed ms after the previous prompt was answered reaches the
// next prompt (the reads then go on to Escape) or is thrown away before it.
int reads_with_key_after(int answered, int ms) {
  return demotest::reads_with_key_after("figures-" + std::to_string(answered), answers(answered), ms);
}

TEST(RegularFiguresPace, FirstRowWaits200AndSecondRow100MsPerStep) {
  // Row 1: half a second, then 72 steps (placings, sides and turns) of 200 ms.
  EXPECT_EQ(reads_with_key_after(before_chapter, 14700), before_chapter + 1);
  EXPECT_EQ(reads_with_key_after(before_chapter, 15100), before_chapter + 2);
  // Row 2: 72 steps of 100 ms.
  EXPECT_EQ(reads_with_key_after(before_chapter + 1, 7100), before_chapter + 2);
  EXPECT_EQ(reads_with_key_after(before_chapter + 1, 7300), before_chapter + 3);
  // Row 3 does not wait at all.
  EXPECT_EQ(reads_with_key_after(before_chapter + 2, 1), before_chapter + 4);
}

}  // namespace
