// keys.cpp - shows each key it reads, its character code or, for an extended
// key, the zero and the scan code that follows, until Escape. Each line goes to
// the screen and to standard output. Handy to check a keyboard layout, a key
// script (--keys) or the window's hotkeys.
#include <cstdint>
#include <iostream>
#include <string>

#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"

namespace {

constexpr int FIRST_ROW = 40;
constexpr int ROW_HEIGHT = 12;

// The text of one key read; extended keys take a second read for the scan code.
std::string describe(std::uint8_t ch) {
  if (ch == 0) return "0, extended key: scan code " + std::to_string(crt::readkey());
  std::string line = "character " + std::to_string(ch);
  if (ch >= 32) line += " '" + std::string(1, static_cast<char>(ch)) + "'";
  if (ch == 27) line += " (Escape: the end)";
  return line;
}

void header() {
  graph::cleardevice();
  graph::setcolor(graph::YELLOW);
  graph::outtextxy(8, 8, "KEYS: each key read, as the program sees it. Escape ends.");
  graph::line(0, 24, graph::getmaxx(), 24);
}

}  // namespace

int main(int argc, char** argv) {
  host::init(argc, argv, "KEYS");
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  if (const int error = graph::graphresult(); error != graph::GR_OK) {
    std::cerr << "keys: cannot open graphics: " << graph::grapherrormsg(error) << '\n';
    return 1;
  }
  header();
  int y = FIRST_ROW;
  for (;;) {
    const std::uint8_t ch = crt::readkey();
    const std::string line = describe(ch);
    std::cout << cp437::to_utf8(line) << std::endl;
    if (y + ROW_HEIGHT > graph::getmaxy()) {
      header();
      y = FIRST_ROW;
    }
    graph::setcolor(graph::WHITE);
    graph::outtextxy(16, y, line);
    y += ROW_HEIGHT;
    if (ch == 27) break;
  }
  graph::closegraph();
  return 0;
}
