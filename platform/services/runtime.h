// runtime.h - the running services: keyboard, program time and pacing, key
// script, speaker, random numbers, wired to one backend and its presenter
// behind crt.h.
//
// One Runtime is active at a time (lifetime.h); host::configure replaces it.
// Without one, the services start a default runtime that behaves as
// `--headless --speed max`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/services/clock.h"
#include "platform/services/keyboard.h"
#include "platform/services/options.h"
#include "platform/services/presenter.h"
#include "platform/services/random.h"
#include "platform/services/script.h"
#include "platform/services/wav.h"

namespace services {

class Runtime final : public graph::Observer {
 public:
  // Checks the files of the options, opens the backend they choose (or takes
  // the one given), then creates the files; throws host::UsageError,
  // host::NoDisplayError or host::StartupError, having created nothing.
  Runtime(Options options, std::string title, std::unique_ptr<backend::Backend> backend = nullptr);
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
  // Unseen, the program runs at once and out of sight, every key read
  // answered with `answer` (host::run_unseen).
  void run_unseen(bool on, std::uint8_t answer);

  void drawn(graph::Work work, long pixels) override;
  void mode_changed(bool open) override;

  // Writes the final shot and completes the WAV file, and tells lifetime.h
  // when one of the run's files was lost; safe to call twice.
  void finish();
  // Program time in microseconds.
  std::int64_t now_us() const;
  bool headless() const { return options_.headless; }
  bool keys_can_come() const { return backend_->has_input() || !feeder_.used_up(); }
  void offer_file(const std::string& path) { backend_->offer_file(path); }

 private:
  // Every service call passes here: backend events, Ctrl+C, due frames and keys.
  void service_point(bool looking);
  // Handles the backend's events, waiting for the first one until backend time
  // deadline_us at the latest (or until the next frame is due); shows due frames.
  void pump(std::int64_t deadline_us);
  void handle(const backend::Event& event);
  // A key typed by the person: into the buffer, or lost with a beep when it is full.
  void type(const Keystroke& key);
  // The speaker's tone from program time at_us on, in the backend and the --wav file.
  void sound_speaker(unsigned hz, std::int64_t at_us);
  // The full buffer's beep holds the speaker for a moment, then gives it back
  // to the program's tone.
  void beep_full_buffer();
  bool beeping() const { return beep_until_us_ >= 0; }
  void end_beep_when_due();
  // Charges us of program time to the pacing deadline; waits once the deadline
  // lies more than threshold_us ahead. True when it waited.
  bool pace(double us, std::int64_t threshold_us);
  // Waits for the drawing charges not waited for yet.
  void settle_charges();
  // Waits until program time reaches deadline_us, serving events meanwhile.
  void sleep_until(std::int64_t deadline_us);
  void update_rate();

  Options options_;
  std::unique_ptr<backend::Backend> backend_;
  Presenter presenter_;
  Clock clock_;
  Keyboard keyboard_;
  ScriptFeeder feeder_;
  Random random_;
  std::unique_ptr<WavWriter> wav_;

  // Program time up to which drawing and delays are charged.
  double pace_us_ = 0.0;
  bool finished_ = false;
  bool paused_ = false;
  bool fast_ = false;
  bool unseen_ = false;
  std::uint8_t unseen_answer_ = 0;
  std::size_t timed_shots_taken_ = 0;  // of options_.shot_times_ms
  std::vector<backend::Event> events_;  // reused by every pump
  std::int64_t last_pump_us_ = 0;       // backend time
  unsigned program_hz_ = 0;             // the tone the program asked for last
  std::int64_t beep_until_us_ = -1;     // program time the full buffer's beep ends; -1: none
};

// The active runtime (the default headless one when none was configured).
Runtime& runtime();

}  // namespace services
