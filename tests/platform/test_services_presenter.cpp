// The frames the services show a window: at the program's waits and key reads
// once a refresh is due; at its other calls once a refresh is due too while
// the speed model holds its drawing back (so that a figure drawn and erased
// between two waits flashes), else only after a change has waited a while
// (never while a sprite is taken off to look under it); never in the middle of
// drawing; each frame carries only the rectangle that changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "backends/backend.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/services/runtime.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

// A display refreshed 60 times a second, which keeps its picture from the
// changed parts of the frames, as a window does. Its clock moves by waiting,
// and a little at every look, as the program's work takes time.
class Display final : public backend::Backend {
 public:
  struct Shown {
    std::int64_t at_us;
    backend::Rect changed;
    std::vector<std::uint32_t> picture;
  };
  std::vector<Shown> shown;
  // Keys typed: each arrives at the display's next wait.
  std::vector<backend::Event> typed;

  void present(const backend::Frame& frame) override {
    picture_.resize(static_cast<std::size_t>(frame.width) * frame.height);
    const backend::Rect& c = frame.changed;
    for (int y = c.y; y < c.y + c.height; ++y)
      for (int x = c.x; x < c.x + c.width; ++x) picture_[y * frame.width + x] = frame.pixels[y * frame.width + x];
    shown.push_back({now_, c, picture_});
  }
  void show_text_mode() override {}
  std::int64_t now_us() const override { return now_ += WORK_US; }
  void wait_until(std::int64_t deadline_us, std::vector<backend::Event>& out) override {
    if (!typed.empty()) {
      out.insert(out.end(), typed.begin(), typed.end());
      typed.clear();
      return;
    }
    now_ = std::max(now_, std::min(deadline_us, now_ + backend::LONGEST_WAIT_US));
  }
  void tone(unsigned) override {}
  int refresh_rate() const override { return 60; }
  bool has_input() const override { return true; }
  void show_status(const std::string&) override {}

 private:
  static constexpr std::int64_t WORK_US = 50;
  mutable std::int64_t now_ = 0;
  std::vector<std::uint32_t> picture_;
};

class Presenting : public ::testing::Test {
 protected:
  Presenting() { open(services::SpeedModel()); }
  ~Presenting() override { graph::set_observer(nullptr); }

  // A runtime at this speed (the period's by default) on a fresh display.
  void open(services::SpeedModel speed) {
    graph::set_observer(nullptr);
    auto backend = std::make_unique<Display>();
    display_ = backend.get();
    services::Options options;
    options.speed = speed;
    runtime_ = std::make_unique<services::Runtime>(options, "PRESENT", std::move(backend));
    graph::set_observer(runtime_.get());
    int driver = graph::VGA, mode = graph::VGAHI;
    graph::initgraph(driver, mode, "");
  }

  Display& display() { return *display_; }
  services::Runtime& runtime() { return *runtime_; }

  graph::Context context_;
  graph::UseContext use_{context_};

 private:
  Display* display_ = nullptr;
  std::unique_ptr<services::Runtime> runtime_;
};

// Pixels in which two pictures differ.
long differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The screen as the display would show it.
std::vector<std::uint32_t> screen_picture() {
  std::vector<std::uint32_t> picture(WIDTH * HEIGHT);
  graph::to_rgba(*graph::screen(), picture);
  return picture;
}

// A 31 x 31 image block (its header: width - 1 and height - 1) of light blue:
// exclusive-or with it changes every pixel under it.
std::vector<std::uint8_t> sprite_block() {
  std::vector<std::uint8_t> sprite(4 + 31 * 31, graph::LIGHTBLUE);
  sprite[0] = 30, sprite[1] = 0, sprite[2] = 30, sprite[3] = 0;
  return sprite;
}

// Bars of 300 x 300 cost about 4.4 ms each at the period's speed: more than the
// speed model lets run ahead, so each one holds the program back.
void paced_bar(int x, int colour) {
  graph::setfillstyle(graph::SOLID_FILL, colour);
  graph::bar(x, 100, x + 299, 399);
}

TEST_F(Presenting, ASpriteTakenOffToLookUnderItIsNeverShownMissing) {
  // The robot's walk: take the sprite off, move without it (zero delays), put
  // it back, wait 10 ms. Before it, drawing that the speed model held back: the
  // first wait ends that pacing.
  for (int y = 0; y < HEIGHT; y += 8) graph::line(0, y, WIDTH - 1, HEIGHT - 1 - y);
  paced_bar(100, graph::RED);
  runtime().delay(0);
  const std::vector<std::uint8_t> sprite = sprite_block();
  runtime().delay(20);
  ASSERT_FALSE(display().shown.empty());
  const std::vector<std::uint32_t> background = display().shown.back().picture;
  const std::size_t before = display().shown.size();
  int x = 20;
  graph::putimage(x, 200, sprite, graph::XOR_PUT);
  for (int step = 0; step < 150; ++step) {
    graph::putimage(x, 200, sprite, graph::XOR_PUT);
    runtime().delay(0);
    x += 3;
    // Every tenth probe looks for longer than a refresh (but not for
    // PENDING_LIMIT_US): pixel reads and zero delays.
    for (int look = 0; look < (step % 10 == 0 ? 60 : 1); ++look) {
      graph::getpixel(x, 200);
      runtime().delay(0);
    }
    graph::putimage(x, 200, sprite, graph::XOR_PUT);
    runtime().delay(10);
  }
  const auto& shown = display().shown;
  ASSERT_GE(shown.size() - before, 80u) << "about one frame per refresh over 1.5 s";
  for (std::size_t i = before; i < shown.size(); ++i) {
    ASSERT_EQ(differing(shown[i].picture, background), 31 * 31) << "frame " << i << " at " << shown[i].at_us << " us";
    const backend::Rect c = shown[i].changed;
    EXPECT_LE(c.width * c.height, (31 + 12) * 31) << "frame " << i << " sends only where the sprite was and is";
  }
}

TEST_F(Presenting, WhatIsDrawnAndErasedBetweenTwoWaitsWhilePacedFlashesForARefresh) {
  // The farewell's launch: a figure of two parts, each held back by the speed
  // model (no call in between: it is not whole before the second), then
  // erased, without a wait in between; it lives about 20 ms.
  runtime().delay(20);
  const std::vector<std::uint32_t> empty = screen_picture();
  const std::size_t before = display().shown.size();
  paced_bar(20, graph::RED);
  paced_bar(320, graph::YELLOW);
  runtime().delay(0);
  const std::vector<std::uint32_t> figure = screen_picture();
  paced_bar(20, graph::BLACK);
  paced_bar(320, graph::BLACK);
  runtime().delay(0);
  runtime().delay(20);
  const auto& shown = display().shown;
  ASSERT_GE(shown.size() - before, 2u);
  EXPECT_EQ(differing(shown[before].picture, figure), 0) << "the whole figure, at the call after its last part";
  EXPECT_EQ(differing(shown.back().picture, empty), 0) << "then the empty screen at the wait";
  for (std::size_t i = before; i < shown.size(); ++i) {
    EXPECT_TRUE(differing(shown[i].picture, figure) == 0 || differing(shown[i].picture, empty) == 0)
        << "frame " << i << " at " << shown[i].at_us << " us shows a part of a drawing call's work";
    if (i > before) {
      EXPECT_GE(shown[i].at_us - shown[i - 1].at_us, 1'000'000 / 60) << "one frame per refresh";
    }
  }
}

TEST_F(Presenting, PacedDrawingWithoutWaitsShowsAtTheProgramsCallsAtEveryRefresh) {
  runtime().delay(20);
  const std::size_t before = display().shown.size();
  const std::int64_t start_us = display().now_us();
  for (int i = 0; i < 100; ++i) paced_bar(i, 1 + i % 15);
  EXPECT_EQ(display().shown.size(), before) << "nothing is shown in the middle of drawing";
  const std::int64_t drawing_us = display().now_us() - start_us;
  const std::int64_t calls_from_us = display().now_us();
  for (int i = 0; i < 100; ++i) {
    paced_bar(i, 1 + i % 15);
    runtime().delay(0);
  }
  const std::int64_t calls_us = display().now_us() - calls_from_us;
  EXPECT_GE(drawing_us, 400'000) << "the speed model paces the bars";
  const std::size_t frames = display().shown.size() - before;
  const auto refreshes = static_cast<std::size_t>(calls_us * 60 / 1'000'000);
  EXPECT_GE(frames, refreshes - 1);
  EXPECT_LE(frames, refreshes + 1);
  runtime().delay(20);  // longer than a refresh
  EXPECT_EQ(differing(display().shown.back().picture, screen_picture()), 0) << "a wait shows the last of it";
}

TEST_F(Presenting, UnpacedDrawingWithoutWaitsShowsAtTheProgramsCallsAFewTimesASecond) {
  // At --speed max nothing holds the program back: a program that draws
  // without waiting may be in the middle of anything at its calls.
  open(services::SpeedModel::max());
  runtime().delay(20);
  const std::size_t before = display().shown.size();
  const std::int64_t start_us = display().now_us();
  int i = 0;
  while (display().now_us() - start_us < 500'000) {
    graph::putpixel(i % WIDTH, 100 + i / WIDTH, graph::WHITE);
    ++i;
    runtime().delay(0);
  }
  const std::size_t frames = display().shown.size() - before;
  const auto limit_frames = static_cast<std::size_t>(500'000 / services::Presenter::PENDING_LIMIT_US);
  EXPECT_GE(frames, limit_frames - 1) << "a change waits PENDING_LIMIT_US at most";
  EXPECT_LE(frames, limit_frames + 1) << "but is not shown at every refresh";
  runtime().delay(20);
  EXPECT_EQ(differing(display().shown.back().picture, screen_picture()), 0) << "a wait shows the last of it";
}

TEST_F(Presenting, AKeyIsReadTheProgramDrawsThenWaitsTheDrawingIsShown) {
  runtime().delay(20);
  display().typed.push_back(backend::Event::key(13, 28));
  ASSERT_EQ(runtime().readkey(), 13);
  const std::size_t before = display().shown.size();
  graph::setcolor(graph::YELLOW);
  graph::line(10, 10, 200, 10);
  const std::vector<std::uint32_t> drawn = screen_picture();
  const std::int64_t wait_from_us = display().now_us();
  runtime().delay(20);
  const auto& shown = display().shown;
  ASSERT_EQ(shown.size(), before + 1) << "one frame, in the wait";
  EXPECT_EQ(differing(shown.back().picture, drawn), 0);
  EXPECT_LE(shown.back().at_us - wait_from_us, 1'000'000 / 60 + 1000) << "within a refresh of the wait";
}

}  // namespace
