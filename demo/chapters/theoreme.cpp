// theoreme.cpp - the full-turn theorem of the turtle: a panel states it, then a
// petal (two quarter arcs that close on their start, 360 degrees turned in all)
// is drawn beside its code, and the petal shows off a turtle window: a
// sub-window framed and inspected, six petals in it, six petals filled in six
// patterns with a stem, and at last the whole screen as turtle window, cleared.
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

constexpr std::string_view title = "Théorème du tour complet de la tortue"_cp437;

// A line of text at a height given in tenths of the window's height.
struct PanelLine {
  double row;
  std::string_view text;
};

// The theorem, in the panel above the drawing ("turnrigth" is the text's own).
constexpr std::array<PanelLine, 7> theorem{{
    {0.1, "Le théorème du tour complet de la tortue dit que lorsque celle-ci fait "_cp437},
    {0.33, "un tour complet autour de n'importe quelle courbe fermée, la somme de"_cp437},
    {0.56, "ses rotations positives et négatives = 360°."_cp437},
    {1.02, "Rem.: Si turnrigth(nb1°) est une rotation positive,alors turnleft(nb2°)"_cp437},
    {1.25, "{=turnright(-nb2°)} est une rotation négative, et réciproquement."_cp437},
    {1.74, "Ce module et le suivant {Quelques dessins (non récursifs)} sont,"_cp437},
    {1.97, "entre autres, des applications de ce théorème."_cp437},
}};

// The code of petale as the chapter shows it, one line every 10 pixels.
constexpr std::array<std::string_view, 10> petal_code{
    "procedure petale;", "var  i:integer;", "begin",      "escs(false,false,false);", "for i:=1 to 2 do",
    "    begin",         "    arcr(90,60,14);", "    tr(90);", "    end; {i}",             "end; {petale}",
};

// Sets the four pane lines and shows them.
void show_code(std::string_view l1, std::string_view l2, std::string_view l3, std::string_view l4) {
  lignes[1] = l1;
  lignes[2] = l2;
  lignes[3] = l3;
  lignes[4] = l4;
  ecritprog();
}

// Two quarter arcs of radius 60 turning right, each followed by a quarter turn:
// a lens about the direction heading + 45 that closes on the start point, with
// the heading back where it was. Drawn without delay or construction lines.
void petale() {
  tortel::pause = 0;
  escs(false, false, false);
  for (int i = 1; i <= 2; ++i) {
    arcr(90, 60, coul[14]);
    tr(90);
  }
}

void textepetale() {
  for (int k = 1; k <= 10; ++k) graph::outtextxy(20, 10 * k + 10, petal_code[k - 1]);
}

void sixpetales() {
  show_code("for k:=1 to 6 do", "    begin", "    petale;tr(60);", "    end;  {k}");
  for (int k = 1; k <= 6; ++k) {
    petale();
    tr(60);
  }
  attendtouche();
}

void petalespeints() {
  show_code("for k:=1 to 6 do begin", "    pd;petale;pu;", "    tr(45);fd(10);paint(k,14,k);",
            "    st;bk(10);tl(45);tr(60);  end;  {k}");
  for (int k = 1; k <= 6; ++k) {
    pd();
    // Each petal is drawn hidden: with the turtle shown, an arc's last point is
    // plotted under the image and spoilt when the image goes, and that hole at
    // the centre, which all six petals share, would let the fills leak out.
    ht();
    petale();
    pu();
    // 10 steps inside the petal on its axis: the seed of the fill, whose
    // pattern number is the petal's number.
    tr(45);
    fd(10);
    paint(coul[k], coul[14], static_cast<std::uint8_t>(k));
    st();
    bk(10);
    tl(45);
    tr(60);
  }
  attendtouche();

  show_code("pd;bk(100);", "", "", "");
  pd();
  bk(100);
  attendtouche();
}

void theorem_panel() {
  st();
  toff();
  graph::setcolor(coul[14]);
  shadowwin(round_int(xi[1] * 0.5), round_int(yi[1] * 0.6 + yi[1]), round_int(xi[1] * 0.5 + xi[9]),
            round_int(yi[1] * 2.9 + yi[1]), coul[9], coul[12], true);
  graph::rectangle(0, 0, xi[9], round_int(yi[1] * 2.3 - 1));
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  for (const PanelLine& line : theorem)
    graph::outtextxy(round_int(xi[1] * 0.05), round_int(yi[1] * line.row), line.text);
  ton();
  attendtouche();
}

// The turtle window used for the petals. Its corners are the screen tenths,
// although the pane line shown for it names the window tenths xi and yi.
void sub_window() { windturtle(xscr[5], yscr[1], xscr[8], yscr[8], true); }

// A frame one pixel inside the turtle window's left and top edges and on its
// right and bottom ones.
void frame_window() { graph::rectangle(1, 1, xwintur2 - xwintur1, ywintur2 - ywintur1); }

}  // namespace

void theoreme() {
  clearscr();
  titre(title);
  theorem_panel();

  clearscr();
  graph::setcolor(coul[14]);
  textepetale();
  petale();
  attendtouche();

  cadreprog();
  show_code("windturtle(xi[5],yi[1],xi[8],yi[8],true);", "", "", "");
  sub_window();
  clearscr();
  attendtouche();

  lignes[2] = "rectangle(1,1,xwintur2-xwintur1,";
  lignes[3] = "ywintur2-ywintur1);";
  ecritprog();
  frame_window();
  attendtouche();

  lignes[4] = "infoxyi;";
  ecritprog();
  infoxyi();

  // The frame again, over what is on the screen: nothing is cleared.
  titre(title);
  textepetale();
  sub_window();
  sixpetales();

  clearscr();
  frame_window();
  petalespeints();

  show_code("windturtle(0,0,getmaxx,getmaxy,true);", "Rem.: Le lancement de windturtle exécute"_cp437,
            "      hideturtle", "");
  windturtle(0, 0, graph::getmaxx(), graph::getmaxy(), true);
  attendtouche();

  lignes[4] = "infowt;";
  ecritprog();
  infowt();
  attendtouche();

  show_code("Pressez une touche pour exécuter"_cp437, "'clearscr;'", "", "ESC = abort");
  attendtouche();
  // The turtle window is the whole screen now: frame and title bar go too.
  clearscr();
  attendtouche();

  effaceprog();
  ht();
}

}  // namespace demo
