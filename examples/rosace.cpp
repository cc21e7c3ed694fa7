// rosace.cpp - a rosette drawn with the Tortel turtle: twelve hexagons turned
// about the centre, eight petals of two arcs each and four ellipses through the
// centre. A short model for programs of your own: host options, library
// start-up, graphics opened by the program, turtle commands, a key to finish.
#include <cstdint>
#include <iostream>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace {

// Twelve hexagons sharing the centre, each turned 30 degrees from the last.
void hexagons() {
  for (int k = 0; k < 12; ++k) {
    tortel::polyright(6, 70, k % 2 == 0 ? graph::LIGHTBLUE : graph::LIGHTCYAN);
    tortel::turnright(30);
  }
}

// A petal is two arcs of 60 degrees; the two turns of 120 degrees at its tips
// bring the turtle back to its start heading (60 + 120 + 60 + 120 = 360).
void petals() {
  for (int k = 0; k < 8; ++k) {
    tortel::arcr(60, 160, graph::LIGHTRED);
    tortel::turnright(120);
    tortel::arcr(60, 160, graph::YELLOW);
    tortel::turnright(120);
    tortel::turnright(45);
  }
}

// Four ellipses with the turtle at their left, right, lowest and highest point.
void ellipses() {
  tortel::ellipser(360, 110, 40, graph::LIGHTGREEN);
  tortel::ellipsel(360, 110, 40, graph::LIGHTGREEN);
  tortel::ellipsehr(360, 40, 110, graph::LIGHTMAGENTA);
  tortel::ellipsedl(360, 40, 110, graph::LIGHTMAGENTA);
}

}  // namespace

int main(int argc, char** argv) {
  host::init(argc, argv, "ROSACE");
  tortel::startup();

  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  if (const int error = graph::graphresult(); error != graph::GR_OK) {
    std::cerr << "rosace: " << graph::grapherrormsg(error) << '\n';
    return 1;
  }

  tortel::windturtle(0, 0, static_cast<std::int16_t>(graph::getmaxx()),
                     static_cast<std::int16_t>(graph::getmaxy()), true);
  tortel::pause = 4;  // milliseconds after every move and turn, to watch it draw
  tortel::showturtle();
  hexagons();
  petals();
  ellipses();

  tortel::turtleoff();
  graph::setcolor(graph::WHITE);
  graph::outtextxy(8, graph::getmaxy() - 12, "Press any key");
  tortel::turtleon();
  crt::readkey();
  graph::closegraph();
  return 0;
}
