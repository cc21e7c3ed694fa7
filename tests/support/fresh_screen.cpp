// fresh_screen.cpp - a test's own graphics context.
#include "fresh_screen.h"

#include <stdexcept>

namespace test_support {

// Opens graphics by detection on the object's own context, which the member initialisers have made
// current before this body runs; a failed start throws.
FreshScreen::FreshScreen() {
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  if (graph::graphresult() != graph::GR_OK) throw std::runtime_error("a fresh screen could not open graphics");
}

Picture drawn_alone(const std::function<void()>& draw) {
  FreshScreen fresh;
  draw();
  return screen("the drawing alone");
}

}  // namespace test_support
