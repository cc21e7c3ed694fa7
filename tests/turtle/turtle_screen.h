// turtle_screen.h - a headless screen for the turtle tests: opens graphics as a
// program would and puts the turtle back to its start state; the pictures,
// measures and comparisons of tests/support read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compare.h"
#include "fresh_screen.h"
#include "picture.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "shot.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace turtle_test {

using test_support::drawn_alone;
using test_support::ink;
using test_support::Picture;
using test_support::same_picture;
using test_support::screen;
using test_support::Shot;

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

// A folder of the build tree for the test's own files, emptied first.
inline std::filesystem::path scratch_dir(const std::string& name) {
  const auto dir = std::filesystem::path(TORTEL_BINARY_DIR) / "test-output" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace turtle_test
