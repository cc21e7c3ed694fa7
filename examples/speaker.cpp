// speaker.cpp - plays the scale of C major on the PC speaker, once at the start
// and again at every key, showing each note on the screen (and on standard
// output) as it sounds; Escape ends. Handy to hear a host's speaker: the
// window's audio device, the web page's Web Audio (which, as browsers want,
// stays silent until the first key or click), or a --wav recording.
#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"

using namespace cp437::literals;

namespace {

struct Note {
  std::string_view name;  // code page 437
  unsigned hz;
};

// Equal temperament from middle C, rounded to whole hertz as the speaker takes them.
constexpr std::array<Note, 8> SCALE{{
    {"Do", 262}, {"Ré"_cp437, 294}, {"Mi", 330}, {"Fa", 349}, {"Sol", 392}, {"La", 440}, {"Si", 494}, {"Do", 523},
}};
constexpr unsigned NOTE_MS = 250;
constexpr int FIRST_COLUMN = 40;
constexpr int COLUMN_WIDTH = 70;
constexpr int ROW = 200;

void header() {
  graph::cleardevice();
  graph::setcolor(graph::YELLOW);
  graph::outtextxy(8, 8, "SPEAKER: the scale of C major, again at every key. Escape ends.");
  graph::line(0, 24, graph::getmaxx(), 24);
}

// The scale, each note named on the screen while it sounds.
void play() {
  header();
  for (std::size_t i = 0; i < SCALE.size(); ++i) {
    const Note& note = SCALE[i];
    const int x = FIRST_COLUMN + static_cast<int>(i) * COLUMN_WIDTH;
    graph::setcolor(graph::LIGHTGREEN);
    graph::outtextxy(x, ROW, std::string(note.name));
    graph::outtextxy(x, ROW + 12, std::to_string(note.hz));
    std::cout << cp437::to_utf8(note.name) << ' ' << note.hz << " Hz" << std::endl;
    crt::sound(note.hz);
    crt::delay(NOTE_MS);
  }
  crt::nosound();
  std::cout << "silence" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  host::init(argc, argv, "SPEAKER");
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  if (graph::graphresult() != graph::GR_OK) {
    std::cerr << "speaker: cannot open graphics: " << graph::grapherrormsg(driver) << '\n';
    return 1;
  }
  play();
  for (;;) {
    const std::uint8_t ch = crt::readkey();
    if (ch == 27) break;
    if (ch == 0) crt::readkey();  // the scan code of an extended key
    play();
  }
  graph::closegraph();
  return 0;
}
