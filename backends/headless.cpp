// headless.cpp - the backend for tests and automation: no window, no audio device.
// It presents nothing and never waits; the services keep a virtual clock.
#include "backends/backend.h"

namespace backend {

namespace {

class Headless final : public Backend {
 public:
  void present(const Frame&) override {}
  void show_text_mode() override {}
  void wait_events(std::chrono::microseconds, std::vector<Event>&) override {}
  void tone(unsigned) override {}
  bool real_time() const override { return false; }
  int refresh_rate() const override { return 60; }
};

}  // namespace

std::unique_ptr<Backend> open_headless() { return std::make_unique<Headless>(); }

}  // namespace backend
