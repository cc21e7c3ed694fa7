// The virtual clock of headless runs: delays, {WAIT n} keys, empty polls and
// the speed model's charges.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/services/runtime.h"

namespace {

std::int64_t now_ms() { return services::runtime().now_us() / 1000; }

TEST(VirtualClock, DelaysAdvanceItExactly) {
  host::configure({"--headless", "--speed", "max"});
  const auto start = now_ms();
  for (int i = 0; i < 100; ++i) crt::delay(20);
  crt::delay(0);
  EXPECT_EQ(now_ms() - start, 2000);
}

TEST(VirtualClock, TimedKeyLandsDuringADelayAndReadkeyWaitsForIt) {
  host::configure({"--headless", "--speed", "max", "--keys", "a{WAIT 500}b{WAIT 300}c"});
  EXPECT_EQ(crt::readkey(), 'a');
  const auto read_a = now_ms();
  crt::delay(600);  // b is pressed 500 ms after a was read, while the program sleeps
  EXPECT_TRUE(crt::keypressed());
  EXPECT_EQ(crt::readkey(), 'b');
  const auto read_b = now_ms();
  EXPECT_EQ(read_b - read_a, 600);
  EXPECT_EQ(crt::readkey(), 'c');  // blocks: the virtual clock jumps to the key
  EXPECT_EQ(now_ms() - read_b, 300);
}

TEST(VirtualClock, PollingAdvancesItSoTimedKeysArrive) {
  host::configure({"--headless", "--speed", "max", "--keys", "{WAIT 40}x"});
  const auto start = now_ms();
  int polls = 0;
  while (!crt::keypressed()) ++polls;
  EXPECT_EQ(polls, 39);
  EXPECT_EQ(now_ms() - start, 40);
  EXPECT_EQ(crt::readkey(), 'x');
}

TEST(VirtualClock, FlushThrowsAwayATimedKey) {
  host::configure({"--headless", "--speed", "max", "--keys", "{WAIT 10}x{WAIT 10}y"});
  crt::delay(15);
  EXPECT_TRUE(crt::keypressed());
  crt::flushkeys();
  EXPECT_EQ(crt::readkey(), 'y');
  EXPECT_EQ(now_ms(), 25);
}

TEST(VirtualClock, ExtendedKeyStopsTwoAnimationsAndItsScanCodeSurvivesAFlush) {
  host::configure({"--headless", "--speed", "max", "--keys", "{WAIT 30}{RIGHT}z"});
  while (!crt::keypressed()) crt::delay(1);  // the first animation
  EXPECT_EQ(crt::readkey(), 0);
  EXPECT_TRUE(crt::keypressed());  // the second one stops at once
  crt::flushkeys();
  EXPECT_EQ(crt::readkey(), 77);
  EXPECT_EQ(crt::readkey(), 'z');
}

TEST(VirtualClock, UsedUpScriptReportsAKeyAndEndsTheProgramAtTheNextRead) {
  EXPECT_EXIT(
      {
        host::configure({"--headless", "--keys", "q"});
        int driver = graph::DETECT;
        int mode = 0;
        graph::initgraph(driver, mode, "");
        if (crt::readkey() != 'q') std::exit(5);
        if (!crt::keypressed()) std::exit(6);
        crt::readkey();
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(VirtualClock, CtrlCEndsWithCode130) {
  EXPECT_EXIT(
      {
        host::configure({"--headless"});
        std::raise(SIGINT);
        crt::delay(1);
        std::exit(7);
      },
      ::testing::ExitedWithCode(130), "");
}

// Drawing charges, measured on the virtual clock.
double charged_ms(void (*draw)()) {
  const auto start = services::runtime().now_us();
  draw();
  return static_cast<double>(services::runtime().now_us() - start) / 1000.0;
}

TEST(SpeedModel, PacesDrawingLikeAPeriodPc) {
  host::configure({"--headless", "--speed", "period"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  EXPECT_NEAR(charged_ms([] { graph::cleardevice(); }), 15.0, 1.5);
  EXPECT_NEAR(charged_ms([] { graph::circle(320, 240, 100); }), 5.0, 0.75);
  EXPECT_NEAR(charged_ms([] { graph::ellipse(320, 240, 0, 360, 85, 30); }), 3.0, 0.5);
  graph::closegraph();
}

TEST(SpeedModel, FactorDividesTheCostsAndMaxChargesNothing) {
  int driver = graph::DETECT, mode = 0;
  host::configure({"--headless", "--speed", "4"});
  graph::initgraph(driver, mode, "");
  EXPECT_NEAR(charged_ms([] { graph::cleardevice(); }), 15.0 / 4, 0.5);
  graph::closegraph();
  host::configure({"--headless", "--speed", "max"});
  graph::initgraph(driver, mode, "");
  EXPECT_EQ(charged_ms([] { graph::cleardevice(); }), 0.0);
  const auto start = now_ms();
  crt::delay(7);  // delays are never changed by the speed
  EXPECT_EQ(now_ms() - start, 7);
  graph::closegraph();
}

}  // namespace
