// lifetime.cpp - the public calls of crt.h, the active runtime they go to, and
// the life of the process: the exit handler that completes the files and sets
// the exit code, the ways out, and the handler of the ending signals.
#include "platform/services/lifetime.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/crt.h"
#include "platform/host.h"
#include "platform/services/runtime.h"

namespace services {

namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
// By default these end the process in the middle of a write, the files
// incomplete: ignored, the write fails instead (EPIPE, EFBIG) and takes the
// path of every failed write: told, the file completed with what reached it,
// exit code EXIT_OUTPUT_LOST.
constexpr int WRITE_FAILURE_SIGNALS[] = {SIGPIPE, SIGXFSZ};

std::atomic<int> signal_seen{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_ending_signal(int number) {
  int none = 0;
  if (!signal_seen.compare_exchange_strong(none, number)) _exit(128 + number);  // a second one does not wait
}

void install_signal_handlers() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : ENDING_SIGNALS) sigaction(number, &action, nullptr);
    action.sa_handler = SIG_IGN;
    for (const int number : WRITE_FAILURE_SIGNALS) sigaction(number, &action, nullptr);
    return true;
  }();
  (void)installed;
}

std::unique_ptr<Runtime> active;
bool lost_output = false;

// Completes the --shots, --svg and --wav files and lets the backend go.
void finish_files() {
  if (active) active->finish();
  graph::set_observer(nullptr);
  active.reset();
}

#if defined(__GLIBC__)
// Runs at exit with the exit status: completes the files, then turns a
// successful status into EXIT_OUTPUT_LOST when a file was lost. Changing the
// status takes _exit, so the streams are flushed here first.
void finish_at_exit(int status, void*) {
  finish_files();
  if (status == 0 && lost_output) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(EXIT_OUTPUT_LOST);
  }
}
#endif

void register_exit_handler() {
  static const bool registered = [] {
    graph::current();  // the default graphics context must outlive the handler
#if defined(__GLIBC__)
    on_exit(finish_at_exit, nullptr);
#else
    // Without glibc's on_exit (the browser build) the status cannot be read:
    // the files are completed and the status stays as it is.
    std::atexit(finish_files);
#endif
    return true;
  }();
  (void)registered;
}

}  // namespace

void start(Options options, std::string_view title) {
  register_exit_handler();
  install_signal_handlers();
  graph::set_observer(nullptr);
  active.reset();  // the old backend closes before a new one opens
  const int adapter = options.adapter;
  const bool monochrome = options.monochrome;
  active = std::make_unique<Runtime>(std::move(options), std::string(title));
  graph::set_observer(active.get());
  graph::set_detected_adapter(adapter, monochrome);
}

void end_if_interrupted() {
  if (const int number = signal_seen.load()) end_program(128 + number);
}

void output_lost() { lost_output = true; }

void end_program(int code) { std::exit(code); }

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
// The program's answer to key reads while it runs unseen, once it gave one.
std::optional<std::uint8_t> unseen_answer;
}  // namespace

void set_unseen_answer(std::uint8_t key) { unseen_answer = key; }

void run_unseen(bool on) {
  if (on && !unseen_answer) throw std::logic_error("host::run_unseen: no answer to key reads (host::set_unseen_answer)");
  services::runtime().run_unseen(on, unseen_answer.value_or(0));
}

bool headless() { return services::runtime().headless(); }
bool keys_can_come() { return services::runtime().keys_can_come(); }
void offer_file(const std::string& path) { services::runtime().offer_file(path); }

}  // namespace host
