// turtle_screen.h - the headless screen of the turtle's benchmarks: opened once,
// with no simulated drawing time; the turtle put back at the centre, hidden,
// pen down, no pause.
#pragma once

#include <cstdint>

#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

inline void turtle_screen() {
  static bool open = false;
  if (!open) {
    host::configure({"--headless", "--speed", "max"});
    tortel::startup();
    int driver = graph::DETECT;
    int mode = 0;
    graph::initgraph(driver, mode, "");
    open = true;
  }
  tortel::hideturtle();
  tortel::windturtle(0, 0, static_cast<std::int16_t>(graph::getmaxx()), static_cast<std::int16_t>(graph::getmaxy()),
                     true);
  tortel::pause = 0;
  graph::setcolor(graph::YELLOW);
}
