// main.cpp - TORTDEMO, the demonstration of the Tortel turtle library: the
// banner, the check for a VGA display, the colour table and the chapters in
// their order, with the question after the trees whether to follow the
// recursion step by step. Escape at any key prompt ends the program early
// (frame.cpp).
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
bool suivre_pas_a_pas() {
  do {
    tortel::flushkey();
    ch = upcase(crt::readkey());
  } while (ch != 'O' && ch != 'N');
  return ch == 'O';
}

struct Chapter {
  int number;
  const char* title;  // for --list-chapters, in UTF-8
  void (*run)();
};

// The chapters in the order they are shown.
constexpr std::array<Chapter, 9> chapters{{
    {1, "Présentation", presentation},
    {2, "La tortue est un robot", robot},
    {3, "Quelques figures géométriques régulières", figures},
    {4, "Arcs, cercles et papillons", cercles},
    {5, "Théorème du tour complet de la tortue", theoreme},
    {6, "Quelques dessins (non récursifs)", dessins},
    {7, "Arbres et récursivité binaire", arbres},
    {8, "Mécanisme de la récursivité binaire", mecanisme},
    {9, "Au revoir", aurevoir},
}};
// Shown only when asked for after the trees, or started at directly.
constexpr int STEP_BY_STEP = 8;

bool shown(const Chapter& chapter, int first) {
  if (chapter.number != STEP_BY_STEP) return true;
  if (first >= STEP_BY_STEP) return first == STEP_BY_STEP;  // the question was skipped too
  return suivre_pas_a_pas();
}

// The answer to every key read of the chapters run unseen: Enter goes on at
// every prompt of the frame and stops the walks and animations that wait for a
// key (Escape would end the program).
constexpr std::uint8_t UNSEEN_ANSWER = 13;

// Runs the chapters from the first one on. Those before it run unseen and at
// once, their prompts answered, so that it starts from the screen, turtle and
// library state they leave, as it would have in a whole run.
void run_chapters(int first) {
  host::set_unseen_answer(UNSEEN_ANSWER);
  host::run_unseen(first > 1);
  for (const Chapter& chapter : chapters) {
    if (chapter.number == first) host::run_unseen(false);
    if (shown(chapter, first)) chapter.run();
  }
}

// --chapter N and --list-chapters.
const std::vector<host::ProgramOption> program_options{
    {"--chapter", "N", "start at chapter N (1 to 9); the chapters before it run unseen"},
    {"--list-chapters", "", "list the chapters with their numbers"},
};

int first_chapter = 1;

void take_options(const host::ProgramOptionValues& values) {
  for (const auto& [name, value] : values) {
    if (name == "--list-chapters") {
      for (const Chapter& chapter : chapters) std::printf("%d  %s\n", chapter.number, chapter.title);
      std::exit(0);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 1 || number > 9) {
      throw host::UsageError("--chapter wants a whole number from 1 to 9, not \"" + value + "\"");
    }
    first_chapter = number;
  }
}

}  // namespace

}  // namespace demo

int main(int argc, char** argv) {
  host::init(argc, argv, "TORTDEMO", demo::program_options, demo::take_options);
  tortel::startup();
  demo::banniere();
  demo::verifvga();
  demo::prepare_colours();
  demo::run_chapters(demo::first_chapter);
  graph::closegraph();
  return 0;
}
