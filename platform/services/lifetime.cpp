// lifetime.cpp - the public calls of crt.h, the active runtime they go to, and
// the life of the process: the exit handler that completes the files, the
// ways out, and the SIGINT handler.
#include "platform/services/lifetime.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "platform/crt.h"
#include "platform/host.h"
#include "platform/services/runtime.h"

namespace services {

namespace {

std::atomic<bool> interrupt_seen{false};

extern "C" void on_interrupt(int) {
  if (interrupt_seen.exchange(true)) _exit(130);  // a second Ctrl+C does not wait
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

}  // namespace

void start(Options options, std::string_view title) {
  register_exit_handler();
  install_interrupt_handler();
  graph::set_observer(nullptr);
  active.reset();  // the old backend closes before a new one opens
  const int adapter = options.adapter;
  const bool monochrome = options.monochrome;
  active = std::make_unique<Runtime>(std::move(options), std::string(title));
  graph::set_observer(active.get());
  graph::set_detected_adapter(adapter, monochrome);
}

bool interrupted() { return interrupt_seen; }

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

void run_unseen(bool on) { services::runtime().run_unseen(on); }

}  // namespace host
