// dessins.cpp - drawings made by plain loops: a rosette of 24 squares, a crown
// of 24 growing squares, the six ellipse routines one by one with their calls in
// the Programming pane, then two animations that run until a key is pressed: a
// wave of ellipses drawn and erased pass after pass in changing colours, and
// random spirals of circles drawn and unwound.
//
// Nothing here waits: the animations go as fast as the figures are drawn, and
// they poll the keyboard after every figure, so a key stops them within one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// Makes the drawing area below the title bar the turtle window again.
void drawing_area() {
  windturtle(1, round_int(yscr[1] / 3.0 + 2), graph::getmaxx() - 1, graph::getmaxy() - 1, true);
}

// Writes the spirals' key hint on the left of the title bar in colour; the
// title bar's own red removes it.
void title_hint(int colour) {
  windturtle(0, 0, graph::getmaxx(), graph::getmaxy(), true);
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  graph::setcolor(colour);
  graph::outtextxy(5, 4, "Une touche... ou ESC");
  drawing_area();
}

// Reads the key that stopped an animation; Escape ends the program.
void read_stopping_key() {
  ch = crt::readkey();
  if (ch == ESCAPE) abandon();
}

void rosacecarres() {
  for (int square = 0; square < 24; ++square) {
    pr(4, yscr[2], coul[1]);
    tr(15);
  }
  attendtouche();
}

void couronnecarres() {
  clearscr();
  for (int i = 1; i <= 24; ++i) {
    pl(4, static_cast<std::int16_t>(3 * i + yscr[1]), coul[4]);
    tr(15);
    fd(20);
  }
  attendtouche();
}

using EllipseRoutine = void (*)(std::int16_t arc, std::int16_t xradius, std::int16_t yradius,
                                std::int16_t color);

// A call of an ellipse routine as the pane shows it; colour is an index into coul.
struct EllipseCall {
  std::string_view name;
  EllipseRoutine draw;
  std::int16_t arc, xradius, yradius;
  int colour;
};

// Shows the call on pane line k (the lines above it stay), draws it, waits.
void show_ellipse(const EllipseCall& call, int k) {
  lignes[k] = std::string(call.name) + "(" + std::to_string(call.arc) + "," + std::to_string(call.xradius) + "," +
              std::to_string(call.yradius) + "," + std::to_string(call.colour) + ")";
  ecritprog();
  call.draw(call.arc, call.xradius, call.yradius, coul[call.colour]);
  attendtouche();
}

void ellipses() {
  // From the turtle standing at the lowest or the highest point of the ellipse.
  static constexpr std::array<EllipseCall, 4> vertical{{
      {"ellipsehl", ellipsehl, 270, 50, 25, 9},
      {"ellipsehr", ellipsehr, 270, 25, 50, 11},
      {"ellipsedl", ellipsedl, 180, 50, 20, 9},
      {"ellipsedr", ellipsedr, 180, 20, 50, 11},
  }};
  // From the turtle standing at the leftmost or the rightmost point.
  static constexpr std::array<EllipseCall, 2> horizontal{{
      {"ellipser", ellipser, 360, 60, 20, 15},
      {"ellipsel", ellipsel, 360, 40, 40, 15},
  }};
  clearscr();
  pu();
  org();
  fd(yi[2]);
  pd();
  st();
  cadreprog();
  for (int k = 1; k <= 4; ++k) show_ellipse(vertical[k - 1], k);
  pu();
  bk(yi[3]);
  pd();
  cadreprog();
  for (const EllipseCall& call : horizontal) show_ellipse(call, 1);
}

// The key hint box at the top right, drawn without waiting.
void avisesc() {
  toff();
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  const int inset = round_int(xscr[1] / 1.3);
  shadowwin(xscr[7] + inset, yscr[1] - round_int(yscr[1] / 2.0), xscr[9] + inset, yscr[1] + round_int(yscr[1] / 4.0),
            coul[4], coul[1], false);
  graph::setcolor(coul[14]);
  graph::rectangle(0, 0, xscr[2] - 1, round_int(yscr[1] / 4.0 * 3));
  graph::outtextxy(3, 4, "Press. 1 touche");
  graph::outtextxy(3, 14, "pour la suite");
  graph::outtextxy(3, 24, "(ESC = Abandon) ");
  ton();
}

// The colour index of an animation: coul[1] to coul[14] at random.
int random_colour() { return crt::random(14) + 1; }

// One pass of the wave, drawn in colour: 36 ellipses along half a circle, the
// turtle at the rightmost point of each. False when a key stopped it.
bool wave_pass(int colour) {
  constexpr double height_step = 0.008;
  for (int i = 1; i <= 36; ++i) {
    // The height factor rises to the middle of the pass, then falls.
    const double ye = (i <= 18 ? i + 38 : 74 - i) * height_step;
    ellipsel(360, round_int(2 * xscr[1] / 1.5), round_int(2 * yscr[1] * ye), colour);
    pu();
    tr(5);
    fd(10);
    pd();
    if (crt::keypressed()) return false;
  }
  return true;
}

// Draws and erases the wave pass after pass until a key is pressed; ic is the
// colour index of the first pass.
void wave_until_key(int ic) {
  for (;;) {
    // Just left of the drawing area; each pass starts where the last one ended.
    int x0 = round_int(-xscr[1] / 10.0);
    int y0 = yscr[6];
    pu();
    spxyh(x0, y0, 0);
    for (int j = 1; j <= 4; ++j) {
      spxyh(x0, y0, 0);
      const int sx = xcor;
      const int sy = ycor;
      pd();
      if (!wave_pass(coul[ic])) return;
      const int previous = ic;
      do {
        ic = random_colour();
      } while (ic == previous);
      x0 = xcor;
      y0 = ycor;
      pu();
      spxyh(sx, sy, 0);
      pd();
      if (!wave_pass(graph::getbkcolor())) return;
      tl(5);
      bk(10);
    }
  }
}

void vague() {
  clearscr();
  avisesc();
  cadreprog();
  lignes[1] = "Application : for i=1 to ...";
  lignes[2] = "ellipsel(360,round(2*xi[1]/1.5),";
  lignes[3] = "round(2*yi[1]*ye),ic); (360=arc ellipse)";
  lignes[4] = "(ye=facteur décroissant de i,ic=couleur)"_cp437;
  ecritprog();
  crt::randomize();
  const int ic = random_colour();
  flushkey();
  wave_until_key(ic);
  effaceprog();
}

// The circle of step i of a spiral: it passes through the turtle, on its right
// for the right-turning spirals (modes 1 and 2), on its left for mode 3.
void spiral_circle(int mode, int i, int colour) {
  const auto ray = static_cast<std::int16_t>(round_int(i + yscr[1] / 5.0));
  if (mode == 3) {
    circlel(ray, colour);
  } else {
    circler(ray, colour);
  }
}

// How far the turtle moves after circle i of a spiral of size k; the
// left-turning spiral moves ten times less.
std::int16_t spiral_step(int mode, int i, int k) {
  return static_cast<std::int16_t>(round_int(i * i / ((mode == 3 ? 500.0 : 50.0) * k)));
}

void spirales() {
  clearscr();
  title_hint(coul[14]);
  crt::randomize();
  int ic = random_colour();
  flushkey();
  for (;;) {
    const int mode = crt::random(3) + 1;
    const int k = crt::random(10) + 10;
    pu();
    org();
    spxyh(xcor - 100, ycor - 100, 0);
    spxyh(xcor + 20 * (k - 10), ycor + 10 * (k - 10), 36 * (k - 10));
    pd();
    for (int i = 1; i <= 95; ++i) {
      if (ic == 16) ic = 1;
      spiral_circle(mode, i, coul[ic]);
      if (mode == 3) {
        tl(5);
        fd(spiral_step(mode, i, k));
      } else {
        tr(5);
        bk(spiral_step(mode, i, k));
      }
      if (crt::keypressed()) return;
    }
    // The path back is drawn in the background colour too.
    graph::setcolor(graph::getbkcolor());
    for (int i = 95; i >= 1; --i) {
      if (mode == 3) {
        bk(spiral_step(mode, i, k));
        tr(5);
      } else {
        fd(spiral_step(mode, i, k));
        tl(5);
      }
      spiral_circle(mode, i, graph::getbkcolor());
      if (crt::keypressed()) return;
    }
    ++ic;
  }
}

}  // namespace

void dessins() {
  titre("Quelques dessins (non récursifs)"_cp437);
  st();
  rosacecarres();
  couronnecarres();
  ellipses();
  ht();
  vague();
  read_stopping_key();
  spirales();
  read_stopping_key();
  title_hint(coul[4]);
}

}  // namespace demo
