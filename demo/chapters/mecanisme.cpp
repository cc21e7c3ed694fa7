// mecanisme.cpp - the binary recursion step by step: the text of the tree
// procedure in the upper left corner, then the procedure run with l = 100 one
// step a key, the line about to run in the Programming pane and the l of the
// running call on a line below the tree. The shown procedure stops below 25, so
// the tree has three levels.
#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "demo/chapters/chapters.h"
#include "demo/demo.h"
#include "demo/frame.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "turtle/tortel.h"

namespace demo {

namespace {

using namespace tortel;
using namespace cp437::literals;

// The procedure as it is shown, one line per row of the listing.
enum ProcedureLine {
  header_line,
  begin_line,
  limit_line,
  grow_line,
  first_call,
  turn_line,
  second_call,
  return_line,
  end_line,
  procedure_lines
};
constexpr std::array<std::string_view, procedure_lines> procedure{
    "procedure arbre(l:real);",
    "begin",
    "if l < 25 then exit;",
    "fd(round(l));turnright(45);",
    "arbre(l/2);",
    "turnleft(90);",
    "arbre(l/2);",
    "turnright(45);back(round(l));",
    "end;  {arbre}",
};
constexpr double limit = 25;  // the "if l < 25" of the listing

constexpr std::string_view value_label = "Current value of l :";

// The l that the value line shows now, kept so that the next value can erase it.
double lprec = 0;

// A value as the line shows it: two decimals, at least three characters, at
// most six.
std::string value_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%3.2f", v);
  return std::string(text).substr(0, 6);
}

// Replaces the value line below the tree; leaves the colour red, so the tree's
// moves that follow draw in red.
void valeurl(double v) {
  const int x = xscr[4] + round_int(xscr[1] / 4.0);
  graph::setcolor(graph::getbkcolor());
  graph::outtextxy(x, 370, std::string(value_label) + value_text(lprec));
  lprec = v;
  graph::setcolor(coul[4]);
  graph::outtextxy(x, 370, std::string(value_label) + value_text(v));
}

// Puts the lines of the procedure about to run in the pane and the call's l on
// the value line.
void montre(double l, std::initializer_list<ProcedureLine> lines) {
  lignes.clear();
  int k = 1;
  for (ProcedureLine line : lines) lignes[k++] = procedure[line];
  ecritprog();
  valeurl(l);
}

// The tree of the listing, one step a key: each call shows its first three
// lines, and a call that goes on shows each statement before it runs.
void arbrepas(double l) {
  montre(l, {header_line, begin_line, limit_line});
  attendtouche();
  if (l < limit) return;
  montre(l, {grow_line});
  fd(round_int(l));
  turnright(45);
  attendtouche();
  montre(l, {first_call});
  attendtouche();
  arbrepas(l / 2);
  montre(l, {turn_line});
  turnleft(90);
  attendtouche();
  montre(l, {second_call});
  attendtouche();
  arbrepas(l / 2);
  montre(l, {return_line, end_line});
  turnright(45);
  back(round_int(l));
  attendtouche();
}

}  // namespace

void mecanisme() {
  clearscr();
  titre("Mécanisme de la récursivité binaire"_cp437);
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  for (int row = 0; row < procedure_lines; ++row) graph::outtextxy(10, 20 + 15 * row, procedure[row]);
  graph::outtextxy(10, 170, "arbre 100;");
  tortel::pause = 100;

  cadreprog();
  lignes[1] = "Voyez la procédure dans le coin supérieur"_cp437;
  lignes[2] = "gauche de l'écran."_cp437;
  lignes[3] = "Ensuite, suivez les instructions ";
  lignes[4] = "dans ce cadre.";
  ecritprog();
  attendtouche();
  lignes.clear();
  ecritprog();

  pu();
  bk(100);
  pd();
  st();
  arbrepas(100);
  attendtouche();
  effaceprog();
}

}  // namespace demo
