// main.cpp - TORTDEMO, the demonstration of the Tortel turtle library: the
// banner, the check for a VGA display, the colour table and the chapters in
// their order, with the question after the trees whether to follow the
// recursion step by step. Escape at any key prompt ends the program early
// (frame.cpp).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/chapters/chapters.h"
#include "demo/demo.h"
#include "demo/frame.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace demo {

namespace {

// The console banner, in UTF-8; wider than 80 columns, it wraps.
void banniere() {
  std::string rule;
  for (int i = 0; i < 27; ++i) rule += "═";
  std::printf(" %s TORTDEMO ver. 1.0  (c) 2026 les développeurs du projet Tortel %s \n", rule.c_str(),
              rule.c_str());
}

// Opens graphics; anything but a VGA display (or no display at all) ends the
// program with a message and exit code 0.
void verifvga() {
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  if (driver == graph::VGA) return;
  graph::closegraph();
  std::printf("Tortel.tpu est actuellement prévu pour une carte VGA couleur \n");
  std::printf("ou mono. Vous pouvez essayer Tortel sur une autre carte, \n");
  std::printf("mais pas cette cette démo.\n");
  std::exit(0);
}

// Monochrome VGA modes get the table without even colours.
void prepare_colours() {
  const int grmode = graph::getgraphmode();
  const bool mono = grmode == 3 || grmode == 0;
  coul.fill(mono);
}

// Upper case of a key, where only a to z change.
std::uint8_t upcase(std::uint8_t key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// The question the trees chapter leaves in the pane: O runs the step-by-step
// chapter, N goes on. Keys typed ahead are thrown away before each read, and
// every other key is ignored; an extended key counts as its zero and then its
// scan code, which the emptying does not reach, so End (scan code 79, an O)
// answers yes.
void suivre_pas_a_pas() {
  do {
    tortel::flushkey();
    ch = upcase(crt::readkey());
  } while (ch != 'O' && ch != 'N');
  if (ch == 'O') mecanisme();
}

// The chapters in the order they are shown.
constexpr std::array chapters{presentation, robot, figures, cercles, theoreme, dessins, arbres, suivre_pas_a_pas, aurevoir};

}  // namespace

}  // namespace demo

int main(int argc, char** argv) {
  host::init(argc, argv, "TORTDEMO");
  tortel::startup();
  demo::banniere();
  demo::verifvga();
  demo::prepare_colours();
  for (auto chapter : demo::chapters) chapter();
  graph::closegraph();
  return 0;
}
