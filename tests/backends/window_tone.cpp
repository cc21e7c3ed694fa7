// window_tone.cpp - for the window test: holds a 440 Hz tone on the speaker
// while it reads keys, printing "character N" for each, until Escape.
#include <iostream>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  host::init(argc, argv, "TONE");
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  crt::sound(440);
  for (;;) {
    const int ch = crt::readkey();
    std::cout << "character " << ch << std::endl;
    if (ch == 27) break;
  }
  crt::nosound();
  graph::closegraph();
  return 0;
}
