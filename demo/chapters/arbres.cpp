// arbres.cpp - trees and binary recursion: a binary tree whose branches halve at
// each level, then a plant of fixed-length branches with a pair of leaves at the
// tip of every right branch, both grown from the same point; the chapter ends by
// asking in the Programming pane whether to follow the recursion step by step
// (main reads the answer).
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

// The binary tree: a branch of l steps carrying two trees of half its length,
// 45 degrees to either side. The turtle ends where it started.
void arbre(double l) {
  if (l < 10) return;
  forwrd(round_int(l));
  turnright(45);
  arbre(l / 2);
  turnleft(90);
  arbre(l / 2);
  turnright(45);
  back(round_int(l));
}

// Two green lenses of radius 10 at the turtle, 15 degrees to its left and 105
// to its right; the turtle is put back as it was and the branch colour restored.
void fleur() {
  const std::int16_t x = xcor, y = ycor, h = heading;
  const auto lens = [] {
    for (int half = 0; half < 2; ++half) {
      arcr(90, 10, coul[2]);
      tr(90);
    }
  };
  tl(60);
  lens();
  tr(120);
  lens();
  tl(60);
  spxyh(x, y, h);
  graph::setcolor(coul[6]);  // arcr left its green
}

// The plant: a left branch of a steps, al degrees to the left, and a right
// branch of a * f steps, be degrees to the right, each carrying a plant of one
// level less; lengths never shrink. The turtle ends where it started.
void plante(double a, double f, double al, double be, double n) {
  if (n == 0) return;
  const int left = round_int(a);
  const int right = round_int(a * f);
  tl(round_int(al));
  fd(left);
  plante(a, f, al, be, n - 1);
  bk(left);
  tr(round_int(al + be));
  fd(right);
  fleur();
  plante(a, f, al, be, n - 1);
  bk(right);
  tl(round_int(be));
}

}  // namespace

void arbres() {
  titre("Arbres et récursivité binaire"_cp437);  // leaves the colour yellow for the tree
  clearscr();
  tortel::pause = 0;
  pu();
  bk(100);
  st();
  pd();
  crt::delay(1000);  // the turtle stands in view before the tree grows at full speed
  arbre(100);
  attendtouche();

  clearscr();
  ht();
  graph::setcolor(coul[6]);
  plante(15, 3, 20, 20, 6);

  graph::setcolor(coul[14]);
  cadreprog();
  lignes[1] = "Voulez-vous suivre le mécanisme de"_cp437;
  lignes[2] = "la récursivité binaire pas à pas ?"_cp437;
  lignes[3] = "";
  lignes[4] = "  (O or N)";
  ecritprog();
}

}  // namespace demo
