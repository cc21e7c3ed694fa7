// headless.cpp - the host for tests and automation: no window, no audio device.
// It presents nothing and never waits; the services keep a virtual clock.
#include "hosts/host.h"

namespace hosts {

namespace {

class Headless final : public Host {
 public:
  void present(const Frame&) override {}
  void show_text_mode() override {}
  void wait_events(std::chrono::microseconds, std::vector<Event>&) override {}
  void tone(unsigned) override {}
  bool real_time() const override { return false; }
  int refresh_rate() const override { return 60; }
};

}  // namespace

std::unique_ptr<Host> open_headless() { return std::make_unique<Headless>(); }

}  // namespace hosts
