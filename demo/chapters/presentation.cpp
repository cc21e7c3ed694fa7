// presentation.cpp - the title screen: a slow pentagon, fifteen nested ones in
// the fifteen colours, the product and credit panels over them, and a
// figure-eight dance of the turtle with its pen up.
#include "demo/chapters/chapters.h"

#include "demo/demo.h"
#include "demo/frame.h"
#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "turtle/tortel.h"

namespace demo {

namespace {

using namespace tortel;
using namespace cp437::literals;

void pentagons() {
  const int left = xscr[3] - round_int(xscr[1] / 4.0);
  tortel::pause = 500;
  penup();
  showturtle();
  crt::delay(500);
  setposxyh(left, yscr[9] + round_int(yscr[1] / 1.5 - 12), 0);
  turnleft(18);
  pendown();
  graph::setcolor(coul[14]);
  polyright(5, yscr[6], coul[14]);
  // Each one 5 pixels further right and higher, and 10 pixels smaller.
  for (int i = 1; i <= 15; ++i) {
    penup();
    setposxyh(left + 5 * i, yscr[9] + round_int(yscr[1] / 1.5) - 5 * i - 12, 0);
    turnleft(18);
    tortel::pause = 0;
    hideturtle();
    pendown();
    graph::setcolor(coul[i]);
    polyright(5, yscr[6] - 10 * i, coul[i]);
  }
}

void panels() {
  graph::settextstyle(graph::SMALL_FONT, graph::HORIZ_DIR, 6);
  toff();
  shadowwin(xscr[1], yscr[1] - 12, xscr[9], yscr[2] - 12, coul[1], coul[4], false);
  graph::setcolor(coul[14]);
  graph::rectangle(0, 0, xscr[8], yscr[1]);
  graph::rectangle(3, 3, xscr[8] - 3, yscr[1] - 3);
  graph::outtextxy(45, 10, "TORTEL : BIBLIOTHEQUE DE GRAPHIQUES TORTUE"_cp437);
  graph::settextstyle(graph::SMALL_FONT, graph::HORIZ_DIR, 4);
  graph::outtextxy(105, 30, "Version 1.0 pour C++20, compilée avec g++ 12 et clang 14"_cp437);

  const int half_x = round_int(xscr[1] / 2.0);
  const int half_y = round_int(yscr[1] / 2.0);
  shadowwin(xscr[3] + half_x, yscr[9] - half_y - 12, xscr[7] - half_x, yscr[9] + half_y - 12, coul[1],
            coul[4], false);
  graph::setcolor(coul[14]);
  graph::rectangle(0, 0, xscr[3] - 1, yscr[1]);
  graph::outtextxy(10, 8, "Les développeurs du projet Tortel"_cp437);
  graph::outtextxy(10, 20, "Sources et mode d'emploi :"_cp437);
  graph::outtextxy(10, 34, "voir le README du dépôt Tortel"_cp437);
  ton();
}

// Two loops of 72 steps, one turning right and one turning left; the pen is up.
void figure_eight() {
  penup();
  origin();
  showturtle();
  crt::delay(1000);
  tortel::pause = 20;
  for (int i = 0; i < 10; ++i) back(5);
  tortel::pause = 10;
  const int step = round_int(yscr[1] / 15.0);
  for (int i = 0; i < 72; ++i) {
    forwrd(step);
    turnright(5);
  }
  for (int i = 0; i < 72; ++i) {
    forwrd(step);
    turnleft(5);
  }
  crt::delay(1000);
  tortel::pause = 20;
  for (int i = 0; i < 10; ++i) forwrd(5);
  tortel::pause = 0;
}

}  // namespace

void presentation() {
  titre("Programme de démonstration pour carte VGA"_cp437);
  pentagons();
  panels();
  figure_eight();
  attendtouche();
  hideturtle();
}

}  // namespace demo
