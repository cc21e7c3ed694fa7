// frame.cpp - the demo's screen frame (titre, cadreprog, ecritprog, effaceprog,
// attendtouche) and the demo-wide state they share with the chapters.
//
// Every routine that moves the viewport into a box ends with ton, which selects
// the turtle window again and puts the turtle back if it was shown.
#include "demo/frame.h"

#include <cstdlib>

#include "demo/demo.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "turtle/tortel.h"

namespace demo {

ColourTable coul;
std::uint8_t ch = 0;
PaneLines lignes;
PaneLines lignesvues;

namespace {

using tortel::xscr;
using tortel::yscr;

struct Box {
  int left, top, right, bottom;
};

// How far the pane sits below the eighth and ninth screen tenths.
int pane_drop() { return round_int(yscr[1] / 3.0 * 2); }

// The pane's face (blue, holding the code lines).
Box pane_face() {
  return {xscr[4] + round_int(xscr[1] / 4.0), yscr[8] + pane_drop(), xscr[9] + round_int(xscr[1] / 2.0),
          yscr[9] + pane_drop()};
}

// The red box with "Programming" that straddles the pane's top edge.
Box label_box() {
  const int pane_top = pane_drop();
  return {xscr[5], yscr[8] + pane_top - round_int(yscr[1] / 10.0 * 2.5),
          xscr[6] + round_int(xscr[1] / 2.0), yscr[8] + round_int(yscr[1] / 20.0 + pane_top)};
}

// What effaceprog paints out: the pane, its shadow and its label.
Box pane_wipe_area() {
  const int pane_top = pane_drop();
  return {xscr[4] + round_int(xscr[1] / 4.0), yscr[8] - round_int(yscr[1] / 4.0) + pane_top,
          xscr[9] + round_int(xscr[1] / 1.6), yscr[9] + round_int(yscr[1] / 8.0) + pane_top};
}

// The face of the key prompt box at the bottom left.
Box prompt_face() {
  const int inset = round_int(xscr[1] / 1.3);
  return {xscr[1] - inset, yscr[9] - round_int(yscr[1] / 4.0), xscr[3] - inset,
          yscr[9] + round_int(yscr[1] / 2.0)};
}

void shadow_box(const Box& box, int colour, int shadow_colour) {
  tortel::shadowwin(box.left, box.top, box.right, box.bottom, colour, shadow_colour, false);
}

void fill_box(const Box& box, int colour, bool clip) {
  tortel::fillwin(box.left, box.top, box.right, box.bottom, colour, clip);
}

// Writes the four lines at the pane's line positions, relative to its face.
void write_pane_lines(const PaneLines& lines) {
  for (int k = 1; k <= 4; ++k) {
    graph::outtextxy(8, 5 + 10 * (k - 1), std::string_view(lines[k]).substr(0, PaneLines::max_length));
  }
}

}  // namespace

void titre(std::string_view title) {
  const int max_x = graph::getmaxx();
  const int max_y = graph::getmaxy();
  title = title.substr(0, 55);
  tortel::windturtle(0, 0, max_x, max_y, true);
  graph::setcolor(coul[14]);
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  graph::rectangle(0, 0, max_x, max_y);
  graph::rectangle(0, 0, max_x, round_int(yscr[1] / 3.0 + 1));
  tortel::toff();
  fill_box({1, 1, max_x - 1, round_int(yscr[1] / 3.0)}, coul[4], true);
  tortel::ton();
  // The default font is 8 pixels wide, so this centres the title.
  graph::outtextxy(round_int(max_x / 2.0 - 4.0 * static_cast<double>(title.size())), 4, title);
  graph::outtextxy(570, 4, "(DEMO)");
  tortel::windturtle(1, round_int(yscr[1] / 3.0 + 2), max_x - 1, max_y - 1, true);
}

void cadreprog() {
  lignesvues.clear();
  lignes.clear();
  tortel::toff();
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  shadow_box(pane_face(), coul[1], coul[4]);
  // The outline takes the colour left by the previous drawing.
  graph::rectangle(0, 0, xscr[5] + round_int(xscr[1] / 4.0) - 1, yscr[1]);
  fill_box(label_box(), coul[4], false);
  graph::outtextxy(3, 3, "Programming");
  tortel::ton();
}

void ecritprog() {
  const Box face = pane_face();
  tortel::toff();
  graph::setviewport(face.left, face.top, face.right, face.bottom, false);
  // Writing the old lines in the pane's own colour erases them.
  graph::setcolor(coul[1]);
  write_pane_lines(lignesvues);
  graph::setcolor(coul[14]);
  write_pane_lines(lignes);
  lignesvues = lignes;
  tortel::ton();
}

void effaceprog() {
  tortel::toff();
  fill_box(pane_wipe_area(), graph::getbkcolor(), false);
  tortel::ton();
}

void attendtouche() {
  const Box face = prompt_face();
  tortel::toff();
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  shadow_box(face, coul[4], coul[1]);
  graph::setcolor(coul[14]);
  graph::rectangle(0, 0, xscr[2] - 1, round_int(yscr[1] / 4.0 * 3));
  graph::outtextxy(3, 4, "Press. 1 touche");
  graph::outtextxy(3, 14, "pour la suite");
  graph::outtextxy(3, 24, "(ESC = Abandon)");
  tortel::ton();
  tortel::flushkey();
  ch = crt::readkey();
  tortel::toff();
  shadow_box(face, graph::getbkcolor(), graph::getbkcolor());
  if (ch == ESCAPE) abandon();
  tortel::ton();
}

void show_stages(std::span<const Stage> stages) {
  for (const Stage& stage : stages) {
    for (int k = 1; k <= 4; ++k) {
      if (stage.lines[k - 1]) lignes[k] = *stage.lines[k - 1];
    }
    ecritprog();
    stage.operations();
    attendtouche();
  }
}

void explication(std::string_view first, std::string_view second) {
  using tortel::xi;
  using tortel::yi;
  tortel::toff();
  graph::setcolor(coul[14]);
  tortel::shadowwin(round_int(0.5 * xi[1]), round_int(yi[7] + 0.6 * yi[1]), round_int(xi[9] + 0.5 * xi[1]),
                    round_int(yi[7] + 1.2 * yi[1]), coul[9], coul[12], true);
  graph::rectangle(0, 0, xi[9], round_int(0.6 * yi[1] - 1));
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  const int x = round_int(0.05 * xi[1]);
  graph::outtextxy(x, round_int(0.1 * yi[1]), first);
  graph::outtextxy(x, round_int(0.33 * yi[1]), second);
  tortel::ton();
}

void abandon() {
  graph::closegraph();
  std::exit(0);
}

}  // namespace demo
