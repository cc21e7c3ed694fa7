// A program built against the installed package: draws a square with the
// turtle on a headless screen and checks its corners. Exit 0 when they are right.
#include <cstdio>

#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

int main() {
  host::configure({"--headless", "--speed", "max"}, "CONSUMER");
  tortel::startup();
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  if (graph::graphresult() != graph::GR_OK) {
    std::fprintf(stderr, "consumer: graphics did not open\n");
    return 1;
  }
  tortel::polyright(4, 100, graph::YELLOW);
  const bool corners = graph::getpixel(320, 140) == graph::YELLOW &&
                       graph::getpixel(420, 140) == graph::YELLOW &&
                       graph::getpixel(420, 240) == graph::YELLOW &&
                       graph::getpixel(370, 190) == graph::BLACK;
  graph::closegraph();
  if (!corners) {
    std::fprintf(stderr, "consumer: the square is not where it belongs\n");
    return 1;
  }
  std::puts("consumer: square drawn");
  return 0;
}
