// headless.cpp - the backend for tests and automation: no window, no audio
// device, no input but the services' key script. Its clock is virtual: waiting
// moves it to the deadline at once, so delays never sleep.
#include <algorithm>

#include "backends/backend.h"

namespace backend {

namespace {

class Headless final : public Backend {
 public:
  void present(const Frame&) override {}
  void show_text_mode() override {}
  std::int64_t now_us() const override { return now_us_; }
  void wait_until(std::int64_t deadline_us, std::vector<Event>&) override { now_us_ = std::max(now_us_, deadline_us); }
  void tone(unsigned) override {}
  int refresh_rate() const override { return 0; }
  bool has_input() const override { return false; }
  void show_status(const std::string&) override {}

 private:
  std::int64_t now_us_ = 0;
};

}  // namespace

std::unique_ptr<Backend> open_headless() { return std::make_unique<Headless>(); }

}  // namespace backend
