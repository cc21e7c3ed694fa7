// The title screen as it stands at its key prompt: the title, the slow pentagon
// and the fifteen nested ones, the two panels over them, the turtle back near the
// centre after a dance that drew nothing, and the chapter's pace.
#include <gtest/gtest.h>

#include <string>

#include "demo_run.h"
#include "platform/cp437.h"
#include "platform/graph.h"

namespace {

using namespace demotest;
using namespace cp437::literals;


TEST(TitleScreen, WhatTheUserSeesAtThePrompt) {
  const auto run = run_demo("title", "{ESC}");
  const auto shot = run.shot(1);
  SCOPED_TRACE(shot.path());

  // "Programme de démonstration pour carte VGA": 41 characters from x = 156.
  EXPECT_TRUE(title_reads(shot, "Programme de démonstration pour carte VGA"_cp437));
  EXPECT_TRUE(prompt_shown(shot));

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
  // The product line at (45, 10) in the small font at size 6, the version
  // line at (105, 30) at size 4.
  EXPECT_TRUE(text_at(shot, 64 + 45, 36 + 10, "TORTEL : BIBLIOTHEQUE DE GRAPHIQUES TORTUE", yellow,
                      {graph::SMALL_FONT, 6}));
  EXPECT_TRUE(text_at(shot, 64 + 105, 36 + 30, "Version 1.0 pour C++20, compilée avec g++ 12 et clang 14"_cp437,
                      yellow, {graph::SMALL_FONT, 4}));

  // Credit panel: its three lines stay inside it.
  EXPECT_TRUE(outline(shot, yellow, {224, 395, 415, 443}));
  EXPECT_TRUE(all(shot, red, {416, 400, 421, 448}));
  EXPECT_TRUE(all(shot, red, {230, 444, 421, 448}));
  // Its three lines at (10, 8), (10, 20) and (10, 34), small font at size 4.
  EXPECT_TRUE(texts_at(shot,
                       {{224 + 10, 395 + 8, "Les développeurs du projet Tortel"_cp437},
                        {224 + 10, 395 + 20, "Sources et mode d'emploi :"},
                        {224 + 10, 395 + 34, "voir le README du dépôt Tortel"_cp437}},
                       yellow, {graph::SMALL_FONT, 4}));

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
