// The title screen as it stands at its key prompt: the title, the slow pentagon
// and the fifteen nested ones, the two panels over them, the turtle back near the
// centre after a dance that drew nothing, and the chapter's pace.
#include <gtest/gtest.h>

#include <string>

#include "demo_run.h"

namespace {

using namespace demotest;


TEST(TitleScreen, WhatTheUserSeesAtThePrompt) {
  const auto run = run_demo("title", "{ESC}");
  const auto shot = run.shot(1);
  SCOPED_TRACE(shot.path());

  // "Programme de démonstration pour carte VGA": 41 characters from x = 156.
  const auto title = bounds(shot, yellow, {1, 4, 560, 11});
  ASSERT_TRUE(title.has_value());
  EXPECT_GE(title->left, 156);
  EXPECT_LE(title->left, 158);
  EXPECT_LE(title->right, 156 + 41 * 8);

  // The slow pentagon's corners, from (176, 451) in the drawing area, which
  // starts at (1, 18): the rounded sides do not quite close.
  for (const auto& [x, y] : {std::pair{177, 469}, {88, 196}, {320, 27}, {552, 196}, {463, 469}})
    EXPECT_EQ(shot.at(x, y), yellow) << "corner (" << x << ", " << y << ")";
  EXPECT_EQ(shot.at(176, 469), yellow) << "the last side overshoots the start by one";
  // The nested ones start 5 further right and higher each, in colours 1 to 15;
  // those of 10 to 14 start under the credit panel.
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15})
    EXPECT_EQ(shot.at(177 + 5 * i, 469 - 5 * i), i) << "pentagon " << i;

  // Title panel: blue, shadow red 6 right and 5 down, two yellow outlines.
  EXPECT_TRUE(outline(shot, yellow, {64, 36, 575, 84}));
  EXPECT_TRUE(outline(shot, yellow, {67, 39, 572, 81}));
  EXPECT_TRUE(all(shot, blue, {65, 37, 66, 83}));
  EXPECT_TRUE(all(shot, red, {576, 41, 581, 89}));
  EXPECT_TRUE(all(shot, red, {70, 85, 581, 89}));
  const auto product = bounds(shot, yellow, {68, 40, 571, 62});
  ASSERT_TRUE(product.has_value()) << "product line";
  EXPECT_GE(product->left, 109);
  EXPECT_LE(product->left, 114);
  EXPECT_GE(product->top, 46);
  const auto version = bounds(shot, yellow, {68, 64, 571, 80});
  ASSERT_TRUE(version.has_value()) << "version line";
  EXPECT_GE(version->left, 169);
  EXPECT_LE(version->left, 174);

  // Credit panel: its three lines stay inside it.
  EXPECT_TRUE(outline(shot, yellow, {224, 395, 415, 443}));
  EXPECT_TRUE(all(shot, red, {416, 400, 421, 448}));
  EXPECT_TRUE(all(shot, red, {230, 444, 421, 448}));
  for (int line_top : {403, 415, 429})
    EXPECT_GT(count(shot, yellow, {225, line_top, 414, line_top + 9}), 0) << "credit line at y = " << line_top;
  const auto credit = bounds(shot, yellow, {225, 396, 414, 442});
  ASSERT_TRUE(credit.has_value());
  EXPECT_GE(credit->left, 234);

  // The dance ends near the centre (320, 248) and draws nothing: the only
  // yellow there is the turtle's own outline.
  const Rect centre{260, 240, 380, 335};  // inside the smallest pentagon
  const auto turtle = bounds(shot, light_blue, centre);
  ASSERT_TRUE(turtle.has_value()) << "the turtle is shown at the prompt";
  EXPECT_NEAR((turtle->left + turtle->right) / 2, 320, 8);
  EXPECT_NEAR((turtle->top + turtle->bottom) / 2, 248, 8);
  const auto drawn = bounds(shot, yellow, centre);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_LE(drawn->right - drawn->left, 30);
  EXPECT_LE(drawn->bottom - drawn->top, 30);
}

TEST(TitleScreen, TakesAboutThirteenSecondsBeforeItsPrompt) {
  // 12.78 s of pauses and delays: a key typed before that is thrown away, so
  // Escape answers the prompt; one typed after it answers the prompt itself.
  EXPECT_EQ(run_demo("title-early-key", "{WAIT 12600}y{ESC}").key_reads(), 1);
  EXPECT_EQ(run_demo("title-late-key", "{WAIT 12900}y{ESC}").key_reads(), 2);
}

}  // namespace
