// robot.cpp - the turtle introduction: the elementary commands drawing a house
// with a triangle inside, a page on the precision of forwrd (360 one-step moves
// against 72 five-step ones), and the turtle as a robot that roams a walled room
// and turns away from obstacles.
#include <array>
#include <cmath>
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

// A roof slope of the house: the diagonal of a 50 x 50 square, 71 steps.
int roof_slope() { return round_int(std::sqrt(50.0 * 50 + 50 * 50)); }

void commandes() {
  static const std::array<Stage, 8> stages{{
      {{"La tortue est un robot qui peut avancer,", "reculer, tourner à droite, tourner à"_cp437,
        "gauche, baisser ou lever son crayon,", "se montrer ou se cacher."},
       [] {
         penup();
         origin();
         pendown();
         showturtle();
       }},
      {{"forwrd(100);", "turnright(45);", "forwrd(round(sqrt(50*50+50*50)));", ""},
       [] {
         forwrd(100);
         turnright(45);
         forwrd(roof_slope());
       }},
      {{"turnright(90);", "forwrd(round(sqrt(50*50+50*50)))", "", unchanged},
       [] {
         turnright(90);
         forwrd(roof_slope());
       }},
      {{"turnright(45);forwrd(100)", "turnright(90);forwrd(100);", "back(80);turnright(90);", unchanged},
       [] {
         turnright(45);
         forwrd(100);
         turnright(90);
         forwrd(100);
         back(80);
         turnright(90);
       }},
      {{"penup;", "forwrd(70);turnletft(30);", "", ""},
       [] {
         penup();
         forwrd(70);
         turnleft(30);
       }},
      {{"pendown;", "forwrd(60);turnleft(120);", "forwrd(60);turnleft(120);", "forwrd(60);turnleft(120);"},
       [] {
         pendown();
         for (int side = 0; side < 3; ++side) {
           forwrd(60);
           turnleft(120);
         }
       }},
      {{"hideturtle;", "", "", ""}, [] { hideturtle(); }},
      {{unchanged, "showturtle;", unchanged, unchanged}, [] { showturtle(); }},
  }};
  cadreprog();
  show_stages(stages);
}

void precision() {
  hideturtle();
  clearscr();
  toff();
  graph::setcolor(coul[14]);
  // The drawing area's tenths double as screen positions for the page's panel.
  shadowwin(round_int(0.5 * xi[1]), round_int(yi[1] + 0.6 * yi[1]), round_int(xi[9] + 0.5 * xi[1]),
            round_int(yi[1] + 2.9 * yi[1]), coul[9], coul[12], false);
  graph::rectangle(0, 0, xi[9], round_int(2.3 * yi[1] - 1));
  struct Line {
    double row;  // in tenths of the window's height
    std::string_view text;
  };
  static const std::array<Line, 12> page{{
      {0.1, "Les procedures forwrd(nb_pas) et back(nb_pas) effectuent une conversion"},
      {0.33, "de coordonnées polaires (nb_pas et cap tortue) en coordonnées rectangu-"_cp437},
      {0.56, "laires (x,y). x et y étant des entiers, cela entraîne des arrondis qui"_cp437},
      {0.79, "limitent la précision du cap pour les très petites valeurs de nb_pas."_cp437},
      {1.02, "Ainsi: for i:=1 to 360 do        alors que:  for i:=1 to 72 do"},
      {1.25, "         begin                                 begin "},
      {1.48, "         forwrd(1);turnright(1);               forwrd(5);turnright(5);"},
      {1.71, "         end;                                  end;"},
      {1.94, "         donnera ceci: ┐                       donnera cela: ┐ "_cp437},
      {2.1, "                       │                                     │ "_cp437},
      {2.26, "                       │                                     │ "_cp437},
      {2.36, "                       v                                     v "},
  }};
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  for (const Line& line : page) graph::outtextxy(round_int(0.05 * xi[1]), round_int(line.row * yi[1]), line.text);
  ton();

  penup();
  setposxyh(xi[2], yi[6], 0);
  pendown();
  for (int i = 0; i < 360; ++i) {
    forwrd(1);
    turnright(1);
  }
  penup();
  setposxyh(xi[7], yi[6], 0);
  pendown();
  for (int i = 0; i < 72; ++i) {
    forwrd(5);
    turnright(5);
  }
  attendtouche();
}

// Each pass of the walk waits this long, so that the robot stays visible.
constexpr unsigned walk_pass_ms = 10;

void obstacles() {
  const int obstacle = coul[4];
  fillwin(xi[1], yi[1], xi[9], yi[8], obstacle, true);
  windturtle(xi[2], yi[2], xi[8], yi[7], true);
  // Black out the room; its surround stays as a wall of the obstacle colour.
  graph::setfillstyle(graph::SOLID_FILL, 0);
  graph::bar(0, 0, xi[10], yi[10]);
  graph::setfillstyle(graph::SOLID_FILL, obstacle);
  graph::bar(xi[8], 0, xi[10], yi[3]);
  graph::bar(xi[1], yi[7], xi[2], yi[10]);
  graph::bar(xi[4], yi[7], xi[5], yi[8]);

  cadreprog();
  lignes[1] = "La tortue est un robot programmable";
  lignes[2] = "qui peut détecter des obstacles..."_cp437;
  lignes[3] = "Press. 1 touche pour la suite";
  lignes[4] = "(ESC = Abandon)";
  ecritprog();

  penup();
  origin();
  showturtle();
  tortel::flushkey();
  do {
    // Probe the pixel 30 steps ahead; the read is not clipped to the room, so
    // the wall around it counts as an obstacle too.
    hideturtle();
    penup();
    forwrd(30);
    const bool found = graph::getpixel(xcor, ycor) == obstacle;
    back(30);
    showturtle();
    if (found) {
      for (int i = 0; i < 15; ++i) back(1);
      turnright(30);
    } else {
      forwrd(3);
    }
    crt::delay(walk_pass_ms);
  } while (!crt::keypressed());
  ch = crt::readkey();
  if (ch == ESCAPE) abandon();
}

}  // namespace

void robot() {
  clearscr();
  titre("La tortue est un robot");
  commandes();
  precision();
  obstacles();
}

}  // namespace demo
