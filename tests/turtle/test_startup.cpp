// Start-up: every variable set to its start value, the tenths of the screen,
// graphics closed again, keys typed before discarded, and a single run.
#include <gtest/gtest.h>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace {

// Dirties the turtle's globals, runs start-up once for the whole suite, and lets the tests read
// what it left in those globals, in the graphics service and in the keyboard queue. The tests
// share that one run, so a test that changes a start value has to put it back. The range check of
// the tenths at the end needs no start-up.
class Startup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // x is typed while the program runs before start-up; only y comes after.
    host::configure({"--headless", "--speed", "max", "--keys", "{WAIT 5}x{WAIT 1000}y"});
    // Moves the clock past the 5 ms at which x arrives, so x is already waiting when start-up
    // runs, while y is still far off.
    crt::delay(20);
    // Values a program might have left; start-up must replace every one.
    tortel::xcor = 1;
    tortel::ycor = 2;
    tortel::heading = 77;
    tortel::pause = 9;
    tortel::pen = false;
    tortel::escend = tortel::escstart = tortel::esccoord = true;
    tortel::xwintur1 = 5;
    tortel::ywintur1 = 6;
    tortel::xwintur2 = 7;
    tortel::ywintur2 = 8;
    for (int i = 1; i <= 10; ++i) tortel::xi[i] = tortel::yi[i] = tortel::xscr[i] = tortel::yscr[i] = 0;
    tortel::startup();
  }
};

TEST_F(Startup, GivesTheStartValuesOfA640x480Screen) {
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::heading, 0);
  EXPECT_EQ(tortel::pause, 0);
  EXPECT_TRUE(tortel::pen);
  EXPECT_FALSE(tortel::turtle);
  EXPECT_FALSE(tortel::fencetur);
  EXPECT_FALSE(tortel::escend);
  EXPECT_FALSE(tortel::escstart);
  EXPECT_FALSE(tortel::esccoord);
  EXPECT_EQ(tortel::xwintur1, 0);
  EXPECT_EQ(tortel::ywintur1, 0);
  EXPECT_EQ(tortel::xwintur2, 639);
  EXPECT_EQ(tortel::ywintur2, 479);
}

TEST_F(Startup, MeasuresTheScreenInTenths) {
  // Span times i over 10, halves away from zero: 639 x 5 / 10 = 319.5 gives 320, 639 x 6 / 10 =
  // 383.4 gives 383.
  const int x[] = {64, 128, 192, 256, 320, 383, 447, 511, 575, 639};
  const int y[] = {48, 96, 144, 192, 240, 287, 335, 383, 431, 479};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(tortel::xi[i], x[i - 1]) << i;
    EXPECT_EQ(tortel::xscr[i], x[i - 1]) << i;
    EXPECT_EQ(tortel::yi[i], y[i - 1]) << i;
    EXPECT_EQ(tortel::yscr[i], y[i - 1]) << i;
  }
}

TEST_F(Startup, LeavesGraphicsClosedWithABlankScreen) {
  EXPECT_EQ(graph::screen(), nullptr);
  const graph::Framebuffer* last = graph::last_screen();
  // Stops here on null, since the loop below dereferences the pointer.
  ASSERT_NE(last, nullptr);
  for (int y = 0; y < last->height(); ++y) {
    for (int x = 0; x < last->width(); ++x) ASSERT_EQ(last->at(x, y), 0) << x << "," << y;
  }
}

TEST_F(Startup, DiscardsKeysTypedBefore) { EXPECT_EQ(crt::readkey(), 'y'); }

TEST_F(Startup, RunsOnlyOnce) {
  tortel::xcor = 12;
  tortel::startup();
  EXPECT_EQ(tortel::xcor, 12);
  // Puts the start value back, as the tests share it and may run in another order.
  tortel::xcor = 320;
}

TEST(Tenths, IndexOutsideOneToTenThrows) {
  EXPECT_THROW(tortel::xi[0], std::out_of_range);
  EXPECT_THROW(tortel::yscr[11], std::out_of_range);
  const tortel::Tenths& fixed = tortel::xscr;
  EXPECT_THROW(fixed[-1], std::out_of_range);
  EXPECT_NO_THROW(tortel::xi[10]);
}

}  // namespace
