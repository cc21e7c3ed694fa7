// runtime.cpp - the running services: event pumping and pacing, and the
// keyboard, clock, speaker and random calls that crt.h's functions forward here
// (lifetime.cpp). Frames and pictures are the presenter's.
//
// Time: program time is the backend's time at a rate (clock.h), and every wait
// is against a deadline in program time, waited for by the backend. Delays and
// the speed model's drawing charges share one pacing deadline that may lag the
// clock by at most PACE_SLACK_US, so a long run of delays does not drift by the
// latency of each wake-up. Small drawing charges add up before they are waited
// for, but never past a key, sound or delay call: what the program hears and
// reads comes after the drawing before it. Whether that time is real or
// virtual is the backend's business.
#include "platform/services/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/cp437.h"
#include "platform/graph/svg.h"
#include "platform/host.h"
#include "platform/services/lifetime.h"
#include "platform/services/outputs.h"
#include "platform/services/window_pictures.h"

namespace services {

namespace {

constexpr std::int64_t PACE_SLACK_US = 1000;
// Drawing charges are waited for once they add up to this much.
constexpr std::int64_t CHARGE_THRESHOLD_US = 2000;
// Without input (headless), a keyboard poll that finds nothing lets time pass,
// so that a program polling in a loop reaches the script's timed keys. When
// drawing is paced (--speed period or a factor), that is as much as one takes
// in the window (BM_WindowEmptyPoll: 2.7 to 3.1 us under Xvfb) and, as in the
// window, it is not charged to pacing: drawing and delays paced behind the
// clock absorb it, so that a --shot-at picture of an animation that polls
// shows the moment the window shows then. At --speed max nothing is paced and
// headless time cannot follow a window's: a poll there costs 1 ms, so that
// {WAIT n} stops an animation that polls after each figure after n figures.
constexpr std::int64_t WINDOW_POLL_US = 3;
constexpr std::int64_t UNPACED_POLL_US = 1000;
// A key typed into a full buffer is lost with a short beep, as on the PC.
constexpr unsigned FULL_BUFFER_BEEP_HZ = 880;
constexpr std::int64_t FULL_BUFFER_BEEP_US = 60'000;
// Deadlines in backend time: one that never comes, and one long past (a wait
// for it only polls).
constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t POLL = std::numeric_limits<std::int64_t>::min();
constexpr double FAST_RATE = 8.0;
using Moment = Presenter::Moment;

// The backend the options choose (or the one given). Its outputs are checked
// first, and created only once the backend is open (Runtime's constructor),
// so that a run refused for any reason creates nothing.
std::unique_ptr<backend::Backend> open_backend(const Options& options, const std::string& title,
                                               std::unique_ptr<backend::Backend> given) {
  check_outputs(options);
  std::unique_ptr<backend::Backend> opened = std::move(given);
  if (!opened && options.headless) opened = backend::open_headless();
  if (!opened) {
    backend::WindowOptions window;
    window.title = title;
    window.scale = options.scale;
    window.fit = options.fit;
    window.fullscreen = options.fullscreen;
    window.mute = options.mute;
    window.volume = options.volume;
    window.icon = window_icon();
    window.help_panel = help_panel();
    window.font = font_picture();
    window.lost = [] { end_program(EXIT_WINDOW_LOST); };
    opened = backend::open_window(window);
  }
  return opened;
}

}  // namespace

Runtime::Runtime(Options options, std::string title, std::unique_ptr<backend::Backend> backend)
    : options_(std::move(options)),
      backend_(open_backend(options_, title, std::move(backend))),
      presenter_(*backend_, options_.shots_dir, std::move(title)),
      clock_(backend_->now_us()) {
  wav_ = create_outputs(options_, now_us());
  if (options_.keys) feeder_ = ScriptFeeder(*options_.keys, now_us());
  if (!options_.svg_dir.empty()) presenter_.save_svg_to(options_.svg_dir);
  if (!options_.headless) graph::record_svg(true);  // for Alt+V
}

Runtime::~Runtime() { finish(); }

void Runtime::finish() {
  if (finished_) return;
  finished_ = true;
  backend_->tone(0);
  if (wav_) wav_->finish(now_us());
  presenter_.take_final_shot();
  if ((wav_ && wav_->failed()) || presenter_.pictures_lost() > 0) output_lost();
}

// --- keyboard ---------------------------------------------------------------

std::uint8_t Runtime::readkey() {
  if (unseen_) {
    service_point(false);
    return unseen_answer_;
  }
  presenter_.set_moment(Moment::wait);
  settle_charges();
  for (;;) {
    service_point(true);
    if (keyboard_.has_key()) break;
    const auto due = feeder_.next_due();
    if (!due && !backend_->has_input()) {
      graph::closegraph();  // the script is used up: end as Escape at a prompt does
      end_program(0);
    }
    pump(due ? clock_.backend_us(*due) : NEVER);
  }
  const Keyboard::Taken taken = keyboard_.take();
  if (taken.scripted_done) feeder_.consumed(now_us());
  // The time spent waiting for the key is not owed to pacing.
  pace_us_ = std::max(pace_us_, static_cast<double>(now_us()));
  presenter_.take_shot();
  return taken.ch;
}

bool Runtime::keypressed() {
  if (unseen_) {
    service_point(false);
    return true;
  }
  presenter_.set_moment(Moment::wait);
  settle_charges();
  service_point(true);
  if (keyboard_.has_key()) return true;
  if (backend_->has_input()) return false;
  if (feeder_.used_up()) return true;  // the next readkey ends the program
  if (options_.speed.charges()) {
    sleep_until(now_us() + WINDOW_POLL_US);
  } else {
    pace(UNPACED_POLL_US, 0);
  }
  return keyboard_.has_key();
}

void Runtime::flushkeys() {
  presenter_.set_moment(Moment::call);
  settle_charges();
  service_point(false);
  if (keyboard_.flush()) feeder_.consumed(now_us());
}

// --- time -------------------------------------------------------------------

std::int64_t Runtime::now_us() const { return clock_.program_us(backend_->now_us()); }

void Runtime::delay(unsigned ms) {
  presenter_.set_moment(ms > 0 ? Moment::wait : Moment::call);
  service_point(false);
  if (ms == 0 || unseen_) return;
  pace(static_cast<double>(ms) * 1000.0, 0);
}

void Runtime::drawn(graph::Work work, long pixels) {
  presenter_.set_moment(Moment::drawing);
  const double cost = unseen_ ? 0.0 : options_.speed.cost_us(work, pixels);
  if (cost > 0.0 && pace(cost, CHARGE_THRESHOLD_US)) presenter_.paced();
  // Long drawing runs without waits still answer the window (they show at the program's next call).
  const std::int64_t interval = presenter_.frame_interval_us();
  if (interval > 0 && backend_->now_us() - last_pump_us_ >= interval) service_point(false);
  end_if_interrupted();
}

bool Runtime::pace(double us, std::int64_t threshold_us) {
  const auto now = static_cast<double>(now_us());
  // Time ends at END_US, so that the clock never has to saturate.
  pace_us_ = std::min(std::max(pace_us_, now - PACE_SLACK_US) + us, static_cast<double>(Clock::END_US));
  const std::int64_t deadline = floor_us(pace_us_);
  if (deadline - now_us() <= threshold_us) return false;
  sleep_until(deadline);
  return true;
}

void Runtime::settle_charges() {
  const auto deadline = static_cast<std::int64_t>(std::floor(pace_us_));
  if (deadline > now_us()) sleep_until(deadline);
}

void Runtime::sleep_until(std::int64_t deadline_us) {
  for (;;) {
    service_point(false);
    if (now_us() >= deadline_us) return;
    pump(clock_.backend_us(deadline_us));
  }
}

// --- speaker and random numbers ---------------------------------------------

void Runtime::sound(unsigned hz) {
  presenter_.set_moment(Moment::call);
  settle_charges();
  service_point(false);
  program_hz_ = hz;
  if (unseen_ || beeping()) return;  // the beep gives the speaker back when it ends
  sound_speaker(hz, now_us());
}

void Runtime::sound_speaker(unsigned hz, std::int64_t at_us) {
  backend_->tone(hz);
  if (wav_) wav_->tone(hz, at_us);
}

void Runtime::beep_full_buffer() {
  if (unseen_ || beeping()) return;
  beep_until_us_ = now_us() + FULL_BUFFER_BEEP_US;
  sound_speaker(FULL_BUFFER_BEEP_HZ, now_us());
}

void Runtime::end_beep_when_due() {
  if (beep_until_us_ < 0 || now_us() < beep_until_us_) return;
  sound_speaker(program_hz_, beep_until_us_);
  beep_until_us_ = -1;
}

void Runtime::randomize() {
  if (options_.seed) {
    random_.seed(*options_.seed);
  } else {
    random_.seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  }
}

void Runtime::run_unseen(bool on, std::uint8_t answer) {
  if (on && !unseen_) sound(0);
  unseen_ = on;
  unseen_answer_ = answer;
  presenter_.hide(on);
  // Time passed unseen is not owed to pacing, and the screen shows at once.
  pace_us_ = std::max(pace_us_, static_cast<double>(now_us()));
  if (!on) service_point(false);
}

// --- events -----------------------------------------------------------------

void Runtime::mode_changed(bool open) { presenter_.mode_changed(open); }

void Runtime::service_point(bool looking) {
  pump(POLL);
  while (paused_) pump(NEVER);
  end_if_interrupted();
  end_beep_when_due();
  feeder_.feed(keyboard_, now_us(), looking);
  // Nothing draws while time passes, so the screen now is the screen then.
  const auto& times = options_.shot_times_ms;
  while (timed_shots_taken_ < times.size() && now_us() >= times[timed_shots_taken_] * 1000) {
    presenter_.take_timed_shot(times[timed_shots_taken_++]);
  }
}

void Runtime::pump(std::int64_t deadline_us) {
  presenter_.show_if_due();
  events_.clear();
  const std::int64_t beep_end = beeping() ? clock_.backend_us(beep_until_us_) : NEVER;
  backend_->wait_until(std::min({deadline_us, presenter_.next_frame_us(), beep_end}), events_);
  last_pump_us_ = backend_->now_us();
  for (const backend::Event& event : events_) handle(event);
  end_if_interrupted();
  presenter_.show_if_due();
}

void Runtime::handle(const backend::Event& event) {
  using Kind = backend::Event::Kind;
  switch (event.kind) {
    case Kind::keystroke:
      type({event.ch, event.scan, false});
      break;
    case Kind::text:
      // A character the code page does not have cannot be typed.
      for (std::size_t at = 0; at < event.text.size();) {
        const cp437::Decoded d = cp437::decode_utf8(event.text, at);
        if (d.length == 0) break;
        if (const int code = cp437::encode(d.code); code > 0) type({static_cast<std::uint8_t>(code), event.scan, false});
        at += d.length;
      }
      break;
    case Kind::close:
      end_program(0);
    case Kind::save_screen:
      presenter_.save_screen();
      break;
    case Kind::save_svg:
      presenter_.save_screen(true);
      break;
    case Kind::pause:
      paused_ = event.paused;
      update_rate();
      break;
    case Kind::fast:
      fast_ = event.fast;
      update_rate();
      break;
  }
}

void Runtime::type(const Keystroke& key) {
  if (!keyboard_.push(key)) beep_full_buffer();
}

void Runtime::update_rate() { clock_.set_rate(paused_ ? 0.0 : fast_ ? FAST_RATE : 1.0, backend_->now_us()); }

}  // namespace services
