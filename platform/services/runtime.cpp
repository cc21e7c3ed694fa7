// runtime.cpp - the running services and the public calls of crt.h and host.h.
//
// Time: program time is the backend's time at a rate (clock.h), and every wait
// is against a deadline in program time, waited for by the backend. Delays and
// the speed model's drawing charges share one pacing deadline that may lag the
// clock by at most PACE_SLACK_US, so a long run of delays does not drift by the
// latency of each wake-up. Whether that time is real or virtual is the
// backend's business.
//
// Exits: the close button (0), Ctrl+C in the terminal (130) and a headless key
// script that is used up (0, after closing graphics) all leave through
// std::exit, whose handler completes the --shots and --wav files.
#include "platform/services/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>

#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/host.h"

namespace services {

namespace {

constexpr std::int64_t PACE_SLACK_US = 1000;
// Drawing charges are waited for once they add up to this much.
constexpr std::int64_t CHARGE_THRESHOLD_US = 2000;
// Without input (headless), a keyboard poll that finds nothing lets this much
// time pass, so a program polling in a loop reaches the script's timed keys.
constexpr std::int64_t EMPTY_POLL_US = 1000;
constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::max();
constexpr double FAST_RATE = 8.0;

std::atomic<bool> interrupted{false};

extern "C" void on_interrupt(int) {
  if (interrupted.exchange(true)) _exit(130);  // a second Ctrl+C does not wait
}

void install_interrupt_handler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    return true;
  }();
  (void)installed;
}

std::unique_ptr<Runtime> active;

void finish_at_exit() {
  if (active) active->finish();
  graph::set_observer(nullptr);
  active.reset();
}

void register_exit_handler() {
  static const bool registered = [] {
    graph::current();  // the default graphics context must outlive the handler
    std::atexit(finish_at_exit);
    return true;
  }();
  (void)registered;
}

// Writes the screen as a PNG; a failure is told on stderr, the program goes on.
bool write_picture(const std::string& path, const graph::Framebuffer& frame) {
  std::string error;
  if (graph::write_png(path, frame, &error)) return true;
  std::cerr << "cannot write " << path << ": " << error << '\n';
  return false;
}

void check_shots_folder(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw host::UsageError("--shots: cannot create the folder \"" + dir + "\": " + error.message());
  if (!std::filesystem::is_directory(dir) || access(dir.c_str(), W_OK) != 0) {
    throw host::UsageError("--shots: cannot write to the folder \"" + dir + "\"");
  }
}

std::unique_ptr<backend::Backend> open_backend(const Options& options, const std::string& title) {
  if (options.headless) return backend::open_headless();
  backend::WindowOptions window;
  window.title = title;
  window.scale = options.scale;
  window.fullscreen = options.fullscreen;
  window.mute = options.mute;
  window.volume = options.volume;
  return backend::open_window(window);
}

}  // namespace

Runtime::Runtime(Options options, std::string title, std::unique_ptr<backend::Backend> backend)
    : options_(std::move(options)), title_(std::move(title)), backend_(std::move(backend)) {
  if (!options_.shots_dir.empty()) check_shots_folder(options_.shots_dir);
  if (!backend_) backend_ = open_backend(options_, title_);
  clock_ = Clock(backend_->now_us());
  if (!options_.wav_path.empty()) {
    try {
      wav_ = std::make_unique<WavWriter>(options_.wav_path, now_us());
    } catch (const std::runtime_error& error) {
      throw host::UsageError(std::string("--wav: ") + error.what());
    }
  }
  if (options_.keys) feeder_ = ScriptFeeder(*options_.keys, now_us());
  if (const int rate = backend_->refresh_rate(); rate > 0) frame_interval_us_ = 1'000'000 / rate;
}

Runtime::~Runtime() { finish(); }

void Runtime::finish() {
  if (finished_) return;
  finished_ = true;
  backend_->tone(0);
  if (wav_) wav_->finish(now_us());
  if (options_.shots_dir.empty()) return;
  if (const graph::Framebuffer* frame = graph::last_screen()) {
    write_picture((std::filesystem::path(options_.shots_dir) / "final.png").string(), *frame);
  }
}

// --- keyboard ---------------------------------------------------------------

std::uint8_t Runtime::readkey() {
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
  take_shot();
  return taken.ch;
}

bool Runtime::keypressed() {
  service_point(true);
  if (keyboard_.has_key()) return true;
  if (backend_->has_input()) return false;
  if (feeder_.used_up()) return true;  // the next readkey ends the program
  pace(EMPTY_POLL_US, 0);
  return keyboard_.has_key();
}

void Runtime::flushkeys() {
  service_point(false);
  if (keyboard_.flush()) feeder_.consumed(now_us());
}

// --- time -------------------------------------------------------------------

std::int64_t Runtime::now_us() const { return clock_.program_us(backend_->now_us()); }

void Runtime::delay(unsigned ms) {
  service_point(false);
  if (ms == 0) return;
  pace(static_cast<double>(ms) * 1000.0, 0);
}

void Runtime::drawn(graph::Work work, long pixels) {
  const double cost = options_.speed.cost_us(work, pixels);
  if (cost > 0.0) pace(cost, CHARGE_THRESHOLD_US);
  // Long drawing runs without waits still show as they happen.
  if (frame_interval_us_ > 0 && backend_->now_us() - last_pump_us_ >= frame_interval_us_) service_point(false);
  if (interrupted) end_program(130);
}

void Runtime::pace(double us, std::int64_t threshold_us) {
  const auto now = static_cast<double>(now_us());
  pace_us_ = std::max(pace_us_, now - PACE_SLACK_US) + us;
  const auto deadline = static_cast<std::int64_t>(std::floor(pace_us_));
  if (deadline - now_us() > threshold_us) sleep_until(deadline);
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
  service_point(false);
  backend_->tone(hz);
  if (wav_) wav_->tone(hz, now_us());
}

void Runtime::randomize() {
  if (options_.seed) {
    random_.seed(*options_.seed);
  } else {
    random_.seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  }
}

// --- host -------------------------------------------------------------------

void Runtime::mode_changed(bool open) {
  shown_frame_ = nullptr;
  if (!open) backend_->show_text_mode();
}

void Runtime::service_point(bool looking) {
  pump(0);  // a deadline long past: only polls
  while (paused_) pump(NEVER);
  if (interrupted) end_program(130);
  feeder_.feed(keyboard_, now_us(), looking);
}

void Runtime::pump(std::int64_t deadline_us) {
  present_if_due();
  events_.clear();
  backend_->wait_until(std::min(deadline_us, next_frame_us()), events_);
  last_pump_us_ = backend_->now_us();
  for (const backend::Event& event : events_) handle(event);
  if (interrupted) end_program(130);
  present_if_due();
}

void Runtime::handle(const backend::Event& event) {
  using Kind = backend::Event::Kind;
  switch (event.kind) {
    case Kind::keystroke:
      keyboard_.push({event.ch, event.scan, false});
      break;
    case Kind::text:
      // A character the code page does not have cannot be typed.
      for (std::size_t at = 0; at < event.text.size();) {
        const cp437::Decoded d = cp437::decode_utf8(event.text, at);
        if (d.length == 0) break;
        if (const int code = cp437::encode(d.code); code > 0) {
          keyboard_.push({static_cast<std::uint8_t>(code), event.scan, false});
        }
        at += d.length;
      }
      break;
    case Kind::close:
      end_program(0);
    case Kind::save_screen:
      save_screen();
      break;
    case Kind::toggle_pause:
      paused_ = !paused_;
      update_rate();
      break;
    case Kind::fast:
      fast_ = event.fast;
      update_rate();
      break;
  }
}

void Runtime::update_rate() { clock_.set_rate(paused_ ? 0.0 : fast_ ? FAST_RATE : 1.0, backend_->now_us()); }

bool Runtime::frame_changed(const graph::Framebuffer* frame) const {
  return frame != nullptr && (frame != shown_frame_ || frame->version() != shown_version_);
}

std::int64_t Runtime::next_frame_us() const {
  if (frame_interval_us_ == 0 || !frame_changed(graph::screen())) return NEVER;
  return last_present_us_ + frame_interval_us_;
}

void Runtime::present_if_due() {
  if (frame_interval_us_ == 0) return;  // nothing is shown
  const graph::Framebuffer* frame = graph::screen();
  if (!frame_changed(frame)) return;
  const std::int64_t now = backend_->now_us();
  if (now - last_present_us_ < frame_interval_us_) return;
  rgba_.resize(static_cast<std::size_t>(frame->width()) * frame->height());
  graph::to_rgba(*frame, rgba_);
  backend_->present({rgba_.data(), frame->width(), frame->height()});
  shown_frame_ = frame;
  shown_version_ = frame->version();
  last_present_us_ = now;
}

void Runtime::take_shot() {
  const graph::Framebuffer* frame = graph::screen();
  if (options_.shots_dir.empty() || frame == nullptr) return;
  char name[16];
  std::snprintf(name, sizeof name, "%04d.png", ++shots_taken_);
  write_picture((std::filesystem::path(options_.shots_dir) / name).string(), *frame);
}

void Runtime::save_screen() {
  const graph::Framebuffer* frame = graph::last_screen();
  if (frame == nullptr) return;
  std::string stem = title_;
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::isalnum(c) ? std::tolower(c) : '-'; });
  for (int n = 1; n < 10000; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%04d.png", n);
    const std::string path = stem + suffix;
    if (std::filesystem::exists(path)) continue;
    if (write_picture(path, *frame)) std::cout << "saved " << path << std::endl;
    return;
  }
}

void Runtime::end_program(int code) { std::exit(code); }

Runtime& runtime() {
  if (!active) {
    register_exit_handler();
    Options options;
    options.headless = true;
    options.speed = SpeedModel::max();
    active = std::make_unique<Runtime>(std::move(options), "TORTEL");
    graph::set_observer(active.get());
  }
  return *active;
}

}  // namespace services

// --- the public calls ---------------------------------------------------------

namespace crt {

std::uint8_t readkey() { return services::runtime().readkey(); }
bool keypressed() { return services::runtime().keypressed(); }
void flushkeys() { services::runtime().flushkeys(); }
void delay(unsigned ms) { services::runtime().delay(ms); }
void sound(unsigned hz) { services::runtime().sound(hz); }
void nosound() { services::runtime().sound(0); }
int random(int n) { return services::runtime().random(n); }
void randomize() { services::runtime().randomize(); }

}  // namespace crt

namespace host {

namespace {

void start(services::Options options, std::string_view title) {
  services::register_exit_handler();
  services::install_interrupt_handler();
  graph::set_observer(nullptr);
  services::active.reset();  // the old host closes before a new one opens
  const int adapter = options.adapter;
  services::active = std::make_unique<services::Runtime>(std::move(options), std::string(title));
  graph::set_observer(services::active.get());
  graph::set_detected_adapter(adapter);
}

}  // namespace

void configure(const std::vector<std::string>& args, std::string_view title) {
  start(services::parse_options(args), title);
}

std::string usage() { return services::usage_text(); }

void init(int argc, char** argv, std::string_view title) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + std::max(argc, 1));
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string(title);
  try {
    services::Options options = services::parse_options(args);
    if (options.help) {
      std::cout << "Usage: " << program << " [options]\n\n" << usage();
      std::exit(0);
    }
    if (options.version) {
      std::cout << title << ' ' << TORTEL_VERSION << '\n';
      std::exit(0);
    }
    start(std::move(options), title);
  } catch (const UsageError& error) {
    std::cerr << program << ": " << error.what() << "\n\nUsage: " << program << " [options]\n\n" << usage();
    std::exit(2);
  } catch (const NoDisplayError& error) {
    std::cerr << program << ": " << error.what() << '\n';
    std::exit(3);
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
    std::exit(1);
  }
}

}  // namespace host
