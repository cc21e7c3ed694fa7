// SDL is loaded when a window opens, never before: a headless run does not map
// the library (nor the fifty it depends on). Built apart from the other
// backend tests, which link SDL themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "backends/backend.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"

namespace {

bool sdl_mapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), {}};
  return text.find("libSDL2") != std::string::npos;
}

TEST(SdlOnDemand, AHeadlessRunDoesNotLoadItAndAWindowDoes) {
  host::configure({"--headless", "--keys", "x"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  graph::circle(320, 240, 100);
  EXPECT_EQ(crt::readkey(), 'x');
  graph::closegraph();
  EXPECT_FALSE(sdl_mapped()) << "a headless run loaded SDL";

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  backend::WindowOptions options;
  options.title = "ON DEMAND";
  options.mute = true;
  options.allow_invisible = true;
  const auto window = backend::open_window(options);
  EXPECT_TRUE(sdl_mapped()) << "the window opened without SDL";
}

}  // namespace
