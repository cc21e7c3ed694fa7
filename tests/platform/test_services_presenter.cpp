// The frames the services show a window: only at the program's waits and key
// reads once a refresh is due (never while a sprite is taken off to look under
// it), at its other calls only after a change has waited a while, never in the
// middle of drawing; each frame carries only the rectangle that changed.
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

  void present(const backend::Frame& frame) override {
    picture_.resize(static_cast<std::size_t>(frame.width) * frame.height);
    const backend::Rect& c = frame.changed;
    for (int y = c.y; y < c.y + c.height; ++y)
      for (int x = c.x; x < c.x + c.width; ++x) picture_[y * frame.width + x] = frame.pixels[y * frame.width + x];
    shown.push_back({now_, c, picture_});
  }
  void show_text_mode() override {}
  std::int64_t now_us() const override { return now_ += WORK_US; }
  void wait_until(std::int64_t deadline_us, std::vector<backend::Event>&) override {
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
  Presenting() {
    auto backend = std::make_unique<Display>();
    display_ = backend.get();
    runtime_ = std::make_unique<services::Runtime>(services::Options{}, "PRESENT", std::move(backend));
    graph::set_observer(runtime_.get());
    int driver = graph::VGA, mode = graph::VGAHI;
    graph::initgraph(driver, mode, "");
  }
  ~Presenting() override { graph::set_observer(nullptr); }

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

TEST_F(Presenting, ASpriteTakenOffToLookUnderItIsNeverShownMissing) {
  // The robot's walk: take the sprite off, move without it (zero delays), put
  // it back, wait 10 ms.
  for (int y = 0; y < HEIGHT; y += 8) graph::line(0, y, WIDTH - 1, HEIGHT - 1 - y);
  // A 31 x 31 image block (its header: width - 1 and height - 1) of light blue.
  std::vector<std::uint8_t> sprite(4 + 31 * 31, graph::LIGHTBLUE);
  sprite[0] = 30, sprite[1] = 0, sprite[2] = 30, sprite[3] = 0;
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
    runtime().delay(0);
    graph::putimage(x, 200, sprite, graph::XOR_PUT);
    runtime().delay(10);
  }
  const auto& shown = display().shown;
  ASSERT_GE(shown.size() - before, 80u) << "about one frame per refresh over 1.5 s";
  for (std::size_t i = before; i < shown.size(); ++i) {
    // Exclusive-or with light blue changes every pixel under the sprite.
    ASSERT_EQ(differing(shown[i].picture, background), 31 * 31) << "frame " << i << " at " << shown[i].at_us << " us";
    const backend::Rect c = shown[i].changed;
    EXPECT_LE(c.width * c.height, (31 + 12) * 31) << "frame " << i << " sends only where the sprite was and is";
  }
}

TEST_F(Presenting, DrawingWithoutWaitsShowsAtTheProgramsCallsAFewTimesASecond) {
  runtime().delay(20);
  const std::size_t before = display().shown.size();
  // Bars of 300 x 300 cost about 4.4 ms each at the period's speed: 100 of them 0.44 s.
  for (int i = 0; i < 100; ++i) {
    graph::setfillstyle(graph::SOLID_FILL, 1 + i % 15);
    graph::bar(i, 100, i + 299, 399);
  }
  EXPECT_EQ(display().shown.size(), before) << "nothing is shown in the middle of drawing";
  for (int i = 0; i < 100; ++i) {
    graph::setfillstyle(graph::SOLID_FILL, 1 + i % 15);
    graph::bar(i, 100, i + 299, 399);
    runtime().delay(0);
  }
  const std::size_t frames = display().shown.size() - before;
  const auto limit_frames = static_cast<std::size_t>(440'000 / services::Presenter::PENDING_LIMIT_US);
  EXPECT_GE(frames, limit_frames / 2) << "a change waits PENDING_LIMIT_US at most";
  EXPECT_LE(frames, limit_frames + 1) << "but is not shown at every refresh";
  runtime().delay(20);  // longer than a refresh
  std::vector<std::uint32_t> screen(WIDTH * HEIGHT);
  graph::to_rgba(*graph::screen(), screen);
  EXPECT_EQ(differing(display().shown.back().picture, screen), 0) << "a wait shows the last of it";
}

}  // namespace
