// The demo's colour table: the identity on a colour screen, and no even colour
// on a monochrome one.
#include <gtest/gtest.h>

#include <stdexcept>

#include "demo/demo.h"

namespace {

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

}  // namespace
