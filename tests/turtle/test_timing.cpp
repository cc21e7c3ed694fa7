// The waits of the turtle commands, read on the headless virtual clock: a key
// scripted to arrive 100 ms after the screen opens tells whether that much time
// has passed (every poll that finds no key costs the clock 1 ms).
#include <gtest/gtest.h>

#include <functional>

#include "platform/crt.h"
#include "turtle_screen.h"

namespace {

class Timing : public ::testing::Test {
 protected:
  void SetUp() override { turtle_test::open_screen({"--keys", "{WAIT 100}x"}); }
  static bool hundred_ms_passed() { return crt::keypressed(); }
};

// Each command with pause 60 (40 for the polygon's two waits) stays under
// 100 ms; one wait more would pass it, and the next one-wait command does.
TEST_F(Timing, CommandsWaitPauseOnce) {
  struct Case {
    const char* name;
    std::uint16_t pause;
    std::function<void()> command;
  };
  const Case cases[] = {
      {"forwrd(0)", 60, [] { tortel::forwrd(0); }},
      {"back", 60, [] { tortel::back(10); }},
      {"turnright(360)", 60, [] { tortel::turnright(360); }},
      {"turnleft(360)", 60, [] { tortel::turnleft(360); }},
      {"setposxyh", 60, [] { tortel::setposxyh(10, 10, 0); }},
      {"origin", 60, [] { tortel::origin(); }},
      {"windturtle", 60, [] { tortel::windturtle(10, 10, 300, 200, true); }},
      {"arcr", 60, [] { tortel::arcr(90, 40, 14); }},
      {"arcl(360)", 60, [] { tortel::arcl(360, 40, 14); }},
      {"polyright(1)", 40, [] { tortel::polyright(1, 10, 14); }},
  };
  for (const Case& c : cases) {
    SetUp();
    tortel::pause = c.pause;
    c.command();
    EXPECT_FALSE(hundred_ms_passed()) << c.name << " waited more than once";
    c.command();
    EXPECT_TRUE(hundred_ms_passed()) << c.name << " did not wait";
  }
}

TEST_F(Timing, FiguresAndSettingsDoNotWait) {
  tortel::pause = 1000;
  tortel::circler(30, 14);
  tortel::circlel(30, 14);
  tortel::ellipsehl(360, 30, 20, 14);
  tortel::ellipsel(360, 30, 20, 14);
  tortel::penup();
  tortel::pendown();
  tortel::showturtle();
  tortel::clearscr();
  tortel::paint(2, 14, 1);
  tortel::polyright(0, 10, 14);
  tortel::escs(true, true, true);
  EXPECT_FALSE(hundred_ms_passed());
}

}  // namespace
