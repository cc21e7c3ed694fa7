// Start-up when graphics cannot be opened: the error line, start values of a
// 640 x 480 screen, and every later command safe.
#include <gtest/gtest.h>

#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace {

// Runs start-up once with no adapter to open and keeps its console output, which the first test
// compares together with the start values. The second test then sends commands to a turtle that
// has no screen and checks its position, its pen and that no screen has appeared. It moves the
// turtle on from the start values, so it has to run after the first.
class StartupWithoutGraphics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host::configure({"--headless", "--speed", "max", "--adapter", "none", "--keys", "abc"});
    testing::internal::CaptureStdout();
    tortel::startup();
    console_ = testing::internal::GetCapturedStdout();
  }
  static inline std::string console_;
};

TEST_F(StartupWithoutGraphics, ReportsTheErrorCodeAndKeepsSensibleValues) {
  EXPECT_EQ(console_, "Erreur n°:" + std::to_string(graph::GR_NOT_DETECTED) + "\n");
  EXPECT_EQ(tortel::xcor, 320);
  EXPECT_EQ(tortel::ycor, 240);
  EXPECT_EQ(tortel::xwintur2, 639);
  EXPECT_EQ(tortel::ywintur2, 479);
  EXPECT_EQ(tortel::xscr[5], 320);
  EXPECT_EQ(tortel::yscr[6], 287);
  EXPECT_TRUE(tortel::pen);
  EXPECT_FALSE(tortel::turtle);
}

TEST_F(StartupWithoutGraphics, LaterCommandsAreSafe) {
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  // Confirms that opening again fails too, so the commands below really run without a screen.
  ASSERT_NE(graph::graphresult(), graph::GR_OK);

  tortel::showturtle();
  tortel::forwrd(100);
  EXPECT_EQ(tortel::ycor, 140);
  tortel::turnright(90);
  tortel::back(20);
  // The turtle now faces right at 320, so 20 steps back end at 300.
  EXPECT_EQ(tortel::xcor, 300);
  tortel::polyright(5, 50, 14);
  tortel::polyleft(7, 30, 2);
  tortel::circler(30, 3);
  tortel::circlel(30, 3);
  tortel::ellipsehl(270, 50, 25, 4);
  tortel::ellipsel(360, 40, 40, 4);
  tortel::paint(2, 4, 1);
  tortel::windturtle(1, 18, 638, 478, true);
  // Centre of the new window: (638 - 1) / 2 = 318.5 rounds to 319, and (478 - 18) / 2 = 230.
  EXPECT_EQ(tortel::xcor, 319);
  EXPECT_EQ(tortel::ycor, 230);
  tortel::showturtle();
  tortel::clearscr();
  tortel::shadowwin(10, 10, 100, 100, 1, 4, true);
  tortel::fillwin(10, 10, 100, 100, 0, true);
  tortel::escs(true, true, true);
  tortel::arcr(90, 60, 14);
  tortel::arcl(90, 60, 14);
  EXPECT_TRUE(tortel::pen);
  tortel::infotur();
  tortel::infowt();
  tortel::infoxyi();
  EXPECT_EQ(graph::screen(), nullptr);
}

}  // namespace
