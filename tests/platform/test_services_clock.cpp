// Program time: its rate over the backend's time; pacing, pause and the fast
// hotkey against a window-like backend that wakes late; the beep of a key typed
// into a full buffer; and the virtual clock of headless runs (delays, {WAIT n}
// keys, empty polls and the speed model's charges).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "backends/backend.h"
#include "platform/services/clock.h"
#include "platform/services/runtime.h"

namespace {

TEST(ProgramTime, FollowsTheBackendAtTheRateAcrossChanges) {
  services::Clock clock(1'000);  // program time 0 at backend time 1000
  EXPECT_EQ(clock.program_us(1'000), 0);
  EXPECT_EQ(clock.program_us(5'000), 4'000);
  EXPECT_EQ(clock.backend_us(10'000), 11'000);
  clock.set_rate(8.0, 5'000);  // fast from program time 4000 on
  EXPECT_EQ(clock.program_us(6'000), 4'000 + 8 * 1'000);
  EXPECT_EQ(clock.backend_us(20'000), 5'000 + 16'000 / 8);
  EXPECT_EQ(clock.backend_us(4'001), 5'001);  // rounded up: program time has got there
  clock.set_rate(0.0, 6'000);                 // paused at program time 12000
  EXPECT_EQ(clock.program_us(90'000), 12'000);
  EXPECT_EQ(clock.backend_us(12'001), std::numeric_limits<std::int64_t>::max());
  clock.set_rate(1.0, 100'000);  // resumed where it stopped
  EXPECT_EQ(clock.program_us(100'500), 12'500);
}

// Sums and products of times saturate at the range of std::int64_t instead
// of overflowing, whatever the backend's clock says.
TEST(ProgramTime, SaturatesAtTheRangeForAnyInput) {
  constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::int64_t start_us;
    double rate;
    bool to_program;  // program_us(at) when true, backend_us(at) otherwise
    std::int64_t at, expected;
  } cases[] = {
      {1000, 1.0, true, MAX, MAX - 1000},  // exact while it fits
      {-1000, 1.0, true, MAX, MAX},
      {1000, 1.0, true, MIN, MIN},
      {1000, 1.0, false, MAX, MAX},
      {-1000, 1.0, false, MIN, MIN},
      {0, 8.0, true, MAX / 2, MAX},
      {0, 8.0, true, MIN, MIN},
      {0, 8.0, false, MAX, 1'152'921'504'606'846'976},  // MAX / 8 rounded up
      {0, 0.125, false, MAX, MAX},
      {0, 0.125, false, MIN, MIN},
      {MAX, 0.5, true, MIN, MIN},
  };
  for (const auto& c : cases) {
    services::Clock clock(c.start_us);
    clock.set_rate(c.rate, c.start_us);
    EXPECT_EQ(c.to_program ? clock.program_us(c.at) : clock.backend_us(c.at), c.expected)
        << "start " << c.start_us << ", rate " << c.rate << ", at " << c.at;
  }
}

// A backend whose clock is real-like and has input, as a window's: every wait
// wakes late_us after its deadline, or at the next scheduled event.
class FakeWindow final : public backend::Backend {
 public:
  explicit FakeWindow(std::int64_t late_us = 0) : late_us_(late_us) {}
  void present(const backend::Frame&) override {}
  void show_text_mode() override {}
  std::int64_t now_us() const override { return now_; }
  void wait_until(std::int64_t deadline_us, std::vector<backend::Event>& out) override {
    if (!events_.empty() && events_.front().first <= std::max(deadline_us, now_)) {
      now_ = std::max(now_, events_.front().first);
      out.push_back(events_.front().second);
      events_.erase(events_.begin());
    } else if (deadline_us > now_) {
      now_ = deadline_us + late_us_;
    }
  }
  void tone(unsigned hz) override { tones.emplace_back(now_, hz); }
  int refresh_rate() const override { return 0; }
  bool has_input() const override { return true; }
  void show_status(const std::string&) override {}
  void pass(std::int64_t us) { now_ += us; }
  std::vector<std::pair<std::int64_t, unsigned>> tones;  // backend time and tone of each change
  // The event happens at backend time at_us (in order of time).
  void schedule(std::int64_t at_us, backend::Event event) { events_.emplace_back(at_us, std::move(event)); }

 private:
  std::int64_t late_us_;
  std::int64_t now_ = 0;
  std::vector<std::pair<std::int64_t, backend::Event>> events_;
};

TEST(Pacing, LateWakeUpsDoNotAddUp) {
  constexpr std::int64_t late_us = 300;
  auto backend = std::make_unique<FakeWindow>(late_us);
  FakeWindow& window = *backend;
  services::Runtime runtime({}, "PACING", std::move(backend));
  for (int i = 0; i < 100; ++i) runtime.delay(20);
  // One late wake-up at the end, not a hundred of them.
  EXPECT_EQ(runtime.now_us(), 2'000'000 + late_us);
  window.pass(500'000);  // the program works half a second without waiting
  runtime.delay(20);     // it owes no time for that, and gets at most the slack back
  EXPECT_GE(runtime.now_us(), 2'500'000 + 20'000 - 1'000);
  EXPECT_LE(runtime.now_us(), 2'500'000 + 20'000 + late_us);
}

TEST(Pacing, PauseStopsProgramTimeAndFastRunsItEightTimesFaster) {
  using backend::Event;
  auto backend = std::make_unique<FakeWindow>();
  FakeWindow& window = *backend;
  window.schedule(5'000, Event::pausing(true));    // paused 5 ms into a delay of 20 ms ...
  window.schedule(505'000, Event::pausing(false));  // ... for half a second
  window.schedule(520'000, Event::fast_held(true));  // held for 10 ms
  window.schedule(530'000, Event::fast_held(false));
  services::Runtime runtime({}, "PACING", std::move(backend));
  runtime.delay(20);
  EXPECT_EQ(window.now_us(), 520'000);
  EXPECT_EQ(runtime.now_us(), 20'000);
  runtime.delay(100);  // 80 ms of it in 10 ms, the last 20 ms at the normal rate
  EXPECT_EQ(runtime.now_us(), 120'000);
  EXPECT_EQ(window.now_us(), 550'000);
}

TEST(Pacing, AKeyTypedWhilePausedIsReadAfterTheResume) {
  using backend::Event;
  auto backend = std::make_unique<FakeWindow>();
  FakeWindow& window = *backend;
  window.schedule(1'000, Event::pausing(true));
  window.schedule(3'000, Event::key(0, 59));  // an extended key: F1
  window.schedule(900'000, Event::pausing(false));
  services::Runtime runtime({}, "PACING", std::move(backend));
  EXPECT_EQ(runtime.readkey(), 0);
  EXPECT_EQ(window.now_us(), 900'000);
}

// The PC's keyboard buffer holds 15 keys; it beeped at a sixteenth.
constexpr std::int64_t BEEP_US = 60'000;
constexpr unsigned BEEP_HZ = 880;

TEST(TypeAhead, AKeyIntoAFullBufferBeepsOverTheProgramsToneAndIsRecorded) {
  const std::filesystem::path wav =
      std::filesystem::temp_directory_path() / ("type-ahead-" + std::to_string(::getpid()) + ".wav");
  auto backend = std::make_unique<FakeWindow>();
  FakeWindow& window = *backend;
  for (int i = 0; i < 16; ++i) window.schedule(100'000, backend::Event::key(13, 28));
  services::Options options;
  options.wav_path = wav.string();
  {
    services::Runtime runtime(options, "BEEP", std::move(backend));
    runtime.sound(440);
    runtime.delay(300);  // the keys arrive 100 ms in
    runtime.sound(0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(runtime.readkey(), 13);
    EXPECT_FALSE(runtime.keypressed()) << "the sixteenth key was kept";
    // The beep ends on time, and the program's tone comes back after it.
    const std::vector<std::pair<std::int64_t, unsigned>> expected{
        {0, 440}, {100'000, BEEP_HZ}, {100'000 + BEEP_US, 440}, {300'000, 0}};
    EXPECT_EQ(window.tones, expected);
  }
  // In the recording: 44.1 samples a millisecond after the 44-byte header; the
  // beep's rising zero crossings count its frequency, and the 440 Hz tone's
  // come back after it.
  std::ifstream file(wav, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::filesystem::remove(wav);
  ASSERT_GT(bytes.size(), 44u + 2u * 44100u * 3u / 10u - 100u);
  const auto sample = [&](std::size_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                     static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
  };
  const auto rises = [&](double from_ms, double to_ms) {
    int count = 0;
    for (auto i = static_cast<std::size_t>(from_ms * 44.1); i < static_cast<std::size_t>(to_ms * 44.1); ++i) {
      count += sample(i) < 0 && sample(i + 1) >= 0;
    }
    return count;
  };
  EXPECT_NEAR(rises(110, 150), BEEP_HZ * 0.040, 2) << "no beep at 880 Hz in the recording";
  EXPECT_NEAR(rises(180, 280), 440 * 0.100, 2) << "the program's tone did not come back";
}

// What one poll that finds no key takes in a window under Xvfb (BM_WindowEmptyPoll).
constexpr std::int64_t WINDOW_POLL_US = 3;

// In a window, the real time of a poll that finds no key passes on the clock,
// but drawing and delays paced behind it absorb it (the pacing slack): an
// animation that polls between its delays takes the time of its delays.
// Headless polls must do the same, so that --shot-at pictures show the moments
// the window shows.
TEST(Pacing, EmptyPollsBetweenDelaysCostNothingHeadlessAsInTheWindow) {
  host::configure({"--headless", "--keys", "{WAIT 100000}x"});
  const auto start = services::runtime().now_us();
  for (int i = 0; i < 100; ++i) {
    crt::delay(10);
    EXPECT_FALSE(crt::keypressed());
  }
  // The last poll's time is the only one no delay absorbed.
  EXPECT_EQ(services::runtime().now_us() - start, 100 * 10'000 + WINDOW_POLL_US);
}

std::int64_t now_ms() { return services::runtime().now_us() / 1000; }

TEST(VirtualClock, DelaysAdvanceItExactly) {
  host::configure({"--headless", "--speed", "max"});
  const auto start = now_ms();
  for (int i = 0; i < 100; ++i) crt::delay(20);
  crt::delay(0);
  EXPECT_EQ(now_ms() - start, 2000);
}

// Headless, delays cost nothing, so a program may delay for longer than the
// clock can count: time stops at its end instead of overflowing.
TEST(VirtualClock, StopsAtTheEndOfTime) {
  host::configure({"--headless", "--speed", "max"});
  const std::int64_t longest_us = std::int64_t{std::numeric_limits<unsigned>::max()} * 1000;
  const int delays = static_cast<int>(std::numeric_limits<std::int64_t>::max() / longest_us) + 2;
  for (int i = 0; i < delays; ++i) crt::delay(std::numeric_limits<unsigned>::max());
  EXPECT_EQ(services::runtime().now_us(), services::Clock::END_US);
  crt::delay(1);
  EXPECT_EQ(services::runtime().now_us(), services::Clock::END_US);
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
  EXPECT_EQ(polls, 39) << "at --speed max an empty poll costs 1 ms";
  EXPECT_EQ(now_ms() - start, 40);
  EXPECT_EQ(crt::readkey(), 'x');
}

TEST(VirtualClock, PacedPollingAdvancesItByWhatAPollTakesInTheWindow) {
  host::configure({"--headless", "--speed", "period", "--keys", "{WAIT 40}x"});
  const auto start = services::runtime().now_us();
  int polls = 0;
  while (!crt::keypressed()) ++polls;
  // The key is pressed at 40 ms: the first poll at or after it finds it.
  EXPECT_EQ(polls, (40'000 + WINDOW_POLL_US - 1) / WINDOW_POLL_US - 1);
  EXPECT_EQ(services::runtime().now_us() - start, (polls + 1) * WINDOW_POLL_US);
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
