// cercles.cpp - arcs, circles and butterflies: six arcs chained end to end while
// their construction lines are switched on and off, then a butterfly whose right
// wing is ten circles and left wing ten three-quarter arcs, drawn at once, and
// whose body and antennae are traced slowly; an explanation panel and the
// turtle's inspection panel end the chapter.
#include <array>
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

// From the lower left of the drawing area, heading up: a quarter circle to the
// right, a half circle to the left, three quarters to the right, 90 and then 45
// degrees to the left on one circle, three quarters to the right again.
void arcs() {
  static const std::array<Stage, 6> stages{{
      {{"pu;", "arcr(90,xi[1],4);  (arc,radius,color)", "Rem.: arcr or arcl exécutent pendown"_cp437, unchanged},
       [] { arcr(90, xi[1], coul[4]); }},
      {{unchanged, unchanged, unchanged, "arcl(180,round(xi[1]/2),1);"},
       [] { arcl(180, round_int(xi[1] / 2.0), coul[1]); }},
      {{"endstartcoords(true,false,false);", "(end-center coord,start-ctr coord,coord)",
        "Abréviation: escs(parameters);"_cp437, "arcr(270,xi[1],3);"},
       [] {
         endstartcoords(true, false, false);
         arcr(270, xi[1], coul[3]);
       }},
      {{"escs(true,true,false); (end,start,coord)", "arcl(90,yi[2],2);", "", ""},
       [] {
         escs(true, true, false);
         arcl(90, yi[2], coul[2]);
       }},
      {{"escs(false,false,true);(end,start,coord)", "arcl(45,yi[2],5);", "", ""},
       [] {
         escs(false, false, true);
         arcl(45, yi[2], coul[5]);
       }},
      // The pane says xi[2], the arc is drawn with radius xi[1]: they differ on purpose.
      {{"escs(true,true,true); (end,start,coord)", "arcr(270,xi[2],7);", "", ""},
       [] {
         escs(true, true, true);
         arcr(270, xi[1], coul[7]);
       }},
  }};
  clearscr();
  titre("Arcs ...");
  hideturtle();
  penup();
  setposxyh(xi[2], yi[8], 0);
  showturtle();
  cadreprog();
  show_stages(stages);
  hideturtle();
}

// Back to the centre of the drawing area facing up without drawing; the pen is
// down again afterwards.
void back_to_centre() {
  penup();
  origin();
  setposxyh(xcor, ycor, 0);
  pendown();
}

// The colour of the antennae's circles: the colour table's entry for the colour
// in use, which the pane has just left at coul[14].
int antenna_colour() { return coul[graph::getcolor()]; }

// A butterfly about the centre of the drawing area: the wings appear at once,
// the body and the antennae are traced at 200 ms a step.
void papillons() {
  static const std::array<Stage, 6> stages{{
      // Right wing: ten circles of radius 10 to 100, all through the turtle.
      {{"showturtle;", "pendown;", "circler(ray,color);", "hideturtle;"},
       [] {
         showturtle();
         pendown();
         for (int i = 1; i <= 10; ++i) circler(10 * i, coul[i]);
         hideturtle();
       }},
      // Left wing: ten three-quarter arcs from the centre; the chord flag comes
      // on just before the last, so only the radius-100 arc gets its chord.
      {{"escs(false,false,false);", "arcl(arcttl,radius,col);  9 times", "escs(false,false,true);",
        "arcl(arcttl,radius,col)   1 time"},
       [] {
         escs(false, false, false);
         for (int i = 1; i <= 10; ++i) {
           if (i == 10) escs(false, false, true);
           back_to_centre();
           arcl(270, 10 * i, coul[i]);
         }
         back_to_centre();
       }},
      // The body up from the centre and the right antenna.
      {{"pause:=200;showturtle;forwd(100);", "turnright(30);forwd(100);", "circler(20,getcolor);back(100);", ""},
       [] {
         tortel::pause = 200;
         showturtle();
         forwrd(100);
         turnright(30);
         forwrd(100);
         circler(20, antenna_colour());
         back(100);
       }},
      // The left antenna, then the body down to 100 below the centre and back.
      {{"turnleft(60);forwd(100);", "circlel(20,getcolor);back(100);", "turnright(30);back(200);", "origin;"},
       [] {
         showturtle();
         turnleft(60);
         forwrd(100);
         circlel(20, antenna_colour());
         back(100);
         turnright(30);
         back(200);
         origin();
       }},
      // The drawing operations come from the graphics library tortel_graph.
      {{unchanged, unchanged, unchanged, unchanged},
       [] {
         explication("arcr, arcl, endstartcoords, cercler, cerclel, (ellipsehl,hr,dl,dr,r,l ",
                     "Voir +loin) sont des applications des fonctions graph. de tortel_graph.");
       }},
      {{"hideturtle;", "infotur;", "", ""},
       [] {
         hideturtle();
         infotur();
       }},
  }};
  clearscr();
  titre("Arcs, cercles et papillons ...");
  cadreprog();
  show_stages(stages);
  effaceprog();
}

}  // namespace

void cercles() {
  arcs();
  papillons();
  hideturtle();
}

}  // namespace demo
