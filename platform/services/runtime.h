// runtime.h - the running services: keyboard, clock, speed model, speaker,
// shots and the host, wired together behind crt.h and host.h.
//
// One Runtime is active at a time; host::configure replaces it. Without one, the
// services start a default runtime that behaves as `--headless --speed max`.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "platform/graph.h"
#include "platform/services/clock.h"
#include "platform/services/keyboard.h"
#include "platform/services/options.h"
#include "platform/services/random.h"
#include "platform/services/script.h"
#include "platform/services/wav.h"

namespace services {

class Runtime final : public graph::Observer {
 public:
  // Checks the files of the options and opens the host; throws host::UsageError
  // or host::NoDisplayError.
  Runtime(Options options, std::string title);
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  std::uint8_t readkey();
  bool keypressed();
  void flushkeys();
  void delay(unsigned ms);
  void sound(unsigned hz);
  int random(int n) { return random_.below(n); }
  void randomize();

  void drawn(graph::Work work, long pixels) override;
  void mode_changed(bool open) override;

  // Writes the final shot and completes the WAV file; safe to call twice.
  void finish();
  // Program time in microseconds, by the clock in use.
  std::int64_t now_us() const { return clock_.now_us(); }

 private:
  // Every service call passes here: host events, Ctrl+C, due frames and keys.
  void service_point(bool looking);
  // Fetches the host's events, waiting at most timeout for the first one.
  void pump(std::chrono::microseconds timeout);
  void handle(const backend::Event& event);
  // The open screen is not the one last shown, or has changed since.
  bool frame_changed(const graph::Framebuffer* frame) const;
  void present_if_due();
  std::chrono::microseconds until_next_frame() const;
  // Charges us of program time to the pacing deadline; waits once the deadline
  // lies more than threshold_us ahead.
  void pace(double us, std::int64_t threshold_us);
  void wait_until(std::int64_t deadline_us);
  void take_shot();
  void save_screen();
  [[noreturn]] void end_program(int code);
  void update_rate();

  Options options_;
  std::string title_;
  std::unique_ptr<backend::Backend> backend_;
  Clock clock_;
  Keyboard keyboard_;
  ScriptFeeder feeder_;
  Random random_;
  std::unique_ptr<WavWriter> wav_;

  // Window: program time up to which drawing and delays are charged. Headless:
  // the fraction of a microsecond not yet added to the virtual clock.
  double pace_us_ = 0.0;
  int shots_taken_ = 0;
  bool finished_ = false;
  bool paused_ = false;
  bool fast_ = false;

  // Frames.
  std::vector<std::uint32_t> rgba_;  // the screen converted for the host
  const graph::Framebuffer* shown_frame_ = nullptr;
  std::uint64_t shown_version_ = 0;
  std::chrono::steady_clock::time_point last_present_{};
  std::chrono::steady_clock::time_point last_pump_{};
  std::chrono::microseconds frame_interval_;
};

// The active runtime (the default headless one when none was configured).
Runtime& runtime();

}  // namespace services
