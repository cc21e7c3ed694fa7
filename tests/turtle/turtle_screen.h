// turtle_screen.h - a headless screen for the turtle tests: opens graphics as a
// program would, puts the turtle back to its start state, and reads pixels,
// ink bounds and captured key-prompt shots.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "shot.h"
#include "platform/host.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace turtle_test {

// Closes graphics if open, configures the headless host with the extra options,
// runs the library's start-up (once per process) and opens graphics by
// detection; then puts the turtle in its start state on a blank screen.
inline void open_screen(std::vector<std::string> options = {}) {
  if (graph::screen() != nullptr) graph::closegraph();
  std::vector<std::string> args = {"--headless", "--speed", "max"};
  args.insert(args.end(), options.begin(), options.end());
  host::configure(args);
  tortel::startup();
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  ASSERT_EQ(graph::graphresult(), graph::GR_OK);
  tortel::turtle = false;
  tortel::detail::turtlesaved = false;
  tortel::pause = 0;
  tortel::escs(false, false, false);
  tortel::windturtle(0, 0, graph::getmaxx(), graph::getmaxy(), false);
}

// The screen pixel at (x, y) in screen coordinates.
inline int pixel(int x, int y) { return graph::screen()->at(x, y); }

inline std::vector<std::uint8_t> snapshot() {
  const graph::Framebuffer& f = *graph::screen();
  return {f.data(), f.data() + static_cast<std::size_t>(f.width()) * f.height()};
}

// Number of screen pixels that differ between two snapshots.
inline long differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  long count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

struct Bounds {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  long count = 0;
};

// The box around every screen pixel of the colour (or, with color < 0, of any
// colour but 0).
inline Bounds ink(int color = -1) {
  const graph::Framebuffer& f = *graph::screen();
  Bounds b;
  for (int y = 0; y < f.height(); ++y) {
    for (int x = 0; x < f.width(); ++x) {
      const int c = f.at(x, y);
      if (color < 0 ? c == 0 : c != color) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

// A folder of the build tree for the test's own files, emptied first.
inline std::filesystem::path scratch_dir(const std::string& name) {
  const auto dir = std::filesystem::path(TORTEL_BINARY_DIR) / "test-output" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A key-prompt shot read back as colour numbers.
using test_support::Shot;

}  // namespace turtle_test
