// The demo's colour table: the identity on a colour screen, and no even colour
// on a monochrome one, both as a table and end to end on a VGA with a
// monochrome display (--adapter vga-mono).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "demo/demo.h"
#include "demo_reads.h"
#include "demo_run.h"

namespace {

using namespace demotest;

TEST(ColourTable, ColourAndMonochromeModes) {
  const int mono[16] = {0, 1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15};
  demo::ColourTable colour_table, mono_table;
  colour_table.fill(false);
  mono_table.fill(true);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(colour_table[i], i);
    EXPECT_EQ(mono_table[i], mono[i]) << "colour " << i;
  }
  EXPECT_THROW(colour_table[0], std::out_of_range);
  EXPECT_THROW(colour_table[16], std::out_of_range);
}

// The key reads of the title, robot and figures chapters.
constexpr int first_chapters_prompts = reads_before(4);
// The largest turtle image spans 17 x 17 pixels (the triangle for 90 degrees
// and its neighbours); the library draws it yellow on light blue in every mode.
constexpr int turtle_image_span = 17;

TEST(MonochromeDemo, ShowsNoEvenColourOfItsOwn) {
  // Escape at the first prompt after these chapters ends the run there.
  const auto run = run_demo("vga-mono", answers(first_chapters_prompts) + "{ESC}", {"--adapter", "vga-mono"});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_GE(run.key_reads(), first_chapters_prompts);
  for (int n = 1; n <= first_chapters_prompts; ++n) {
    const auto shot = run.shot(n);
    SCOPED_TRACE(shot.path());
    // The title bar: coul[4] (red) gives 3 behind the text, coul[14] (yellow) 13.
    const Rect title_bar{1, 1, 638, 16};
    EXPECT_GT(count(shot, 3, title_bar), 0);
    EXPECT_GT(count(shot, 13, title_bar), 0);
    EXPECT_EQ(count(shot, red, title_bar), 0);
    EXPECT_EQ(count(shot, yellow, title_bar), 0);
    // An even colour other than black comes only from the turtle image (its
    // yellow, and its exclusive-or with the drawing under it): all of them fit
    // in one image's box.
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const int colour = shot.at(x, y);
        if (colour == black || colour % 2 != 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) continue;  // the turtle is hidden
    EXPECT_LE(right - left + 1, turtle_image_span) << "even colours from x " << left << " to " << right;
    EXPECT_LE(bottom - top + 1, turtle_image_span) << "even colours from y " << top << " to " << bottom;
  }
}

}  // namespace
