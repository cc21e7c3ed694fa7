// figures.cpp - the regular figures: three rows of polygons from the triangle to
// the octagon, drawn turning right with the turtle visible at 200 ms a step,
// turning left at 100 ms, and turning right again hidden and without delay.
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

using PolygonDrawer = void (*)(std::int16_t nb_side, std::int16_t side, std::int16_t color);

// One row: for n = 3 to 8 a polygon of n sides in colour n, starting at the
// n-1-th screen tenth with heading 360/n + turn.
void row(int y, double turn, PolygonDrawer draw) {
  for (int n = 3; n <= 8; ++n) {
    penup();
    setposxyh(xscr[n - 1], y, round_int(360.0 / n + turn));
    pendown();
    draw(n, round_int(xscr[1] / (n / 2.0)), coul[n]);
  }
}

// The pane's code for a row: its visibility, placing, drawing and pause lines.
void show_code(const char* first, const char* third, const char* fourth) {
  lignes[1] = first;
  lignes[2] = "setposxyh(xcor,ycor,heading);";
  lignes[3] = third;
  lignes[4] = fourth;
  ecritprog();
}

}  // namespace

void figures() {
  titre("Quelques figures géométriques régulières ..."_cp437);
  clearscr();
  cadreprog();

  show_code("showturtle;", "polyright(nb_side,color);", "pause:=200;");
  showturtle();
  crt::delay(500);
  tortel::pause = 200;
  row(yscr[2], -90, polyright);
  attendtouche();

  showturtle();
  show_code("showturtle;", "polyleft(nb_side,color);", "pause:=100;");
  tortel::pause = 100;
  row(yscr[3], -270, polyleft);
  attendtouche();

  show_code("hideturtle;", "polyright(nb_side,color);", "pause:=0;");
  hideturtle();
  tortel::pause = 0;
  row(yscr[6], -270, polyright);  // row 2's headings: the polygons hang below
  attendtouche();

  explication("polyright et polyleft sont des applications du théorème du tour complet de"_cp437,
              "de la tortue. (Voir plus loin)"_cp437);
  attendtouche();

  showturtle();
  lignes[1] = "penup;";
  lignes[2] = "origin;";
  lignes[3] = "showturtle;";
  lignes[4] = "";
  ecritprog();
  penup();
  origin();
  showturtle();
  attendtouche();

  effaceprog();
  hideturtle();
}

}  // namespace demo
