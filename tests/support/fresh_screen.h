// fresh_screen.h - drawing on a graphics context of a test's own, apart from the
// screen under test, and recording what the graphics service reports to its
// observer.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "picture.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace test_support {

// A fresh graphics context with a VGA screen open by detection, current for
// the object's lifetime (the previous context comes back afterwards).
class FreshScreen {
 public:
  FreshScreen();
  FreshScreen(const FreshScreen&) = delete;
  FreshScreen& operator=(const FreshScreen&) = delete;

 private:
  graph::Context context_;
  graph::UseContext use_{context_};
};

// What a fresh screen shows after draw(): the reference for a drawing made by
// other means on the screen under test.
Picture drawn_alone(const std::function<void()>& draw);

// Records the calls the graphics service makes to its observer while the
// recorder lives.
class WorkRecorder : public graph::Observer {
 public:
  WorkRecorder() { graph::set_observer(this); }
  ~WorkRecorder() override { graph::set_observer(nullptr); }
  WorkRecorder(const WorkRecorder&) = delete;
  WorkRecorder& operator=(const WorkRecorder&) = delete;

  void drawn(graph::Work work, long pixels) override { calls.emplace_back(work, pixels); }
  void mode_changed(bool open) override { modes.push_back(open); }

  std::vector<std::pair<graph::Work, long>> calls;  // one per drawing call
  std::vector<bool> modes;                           // true: opened, false: closed
};

}  // namespace test_support
