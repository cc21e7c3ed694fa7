// testcard.cpp - draws every primitive of the graphics service, all twelve fill
// patterns and a user pattern, the five fonts and the sixteen colours on one
// screen, then waits for a key. To keep the card as a picture, run it with
// `--headless --shots DIR`: it ends at once (no key will come) and leaves
// DIR/final.png.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"

using namespace cp437::literals;

namespace {

// Labels in the default font, so the card names what it shows.
void label(int x, int y, std::string_view text, int color = graph::LIGHTGRAY) {
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  graph::setcolor(color);
  graph::outtextxy(x, y, text);
}

void fill_patterns() {
  label(4, 14, "Fill patterns 0-11 and a user pattern (1 bits yellow, 0 bits blue)");
  graph::setbkcolor(graph::BLUE);
  for (int p = graph::EMPTY_FILL; p <= graph::USER_FILL; ++p) {
    const int x = 4 + p * 49;
    if (p == graph::USER_FILL)
      graph::setfillpattern({0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18}, graph::YELLOW);
    else
      graph::setfillstyle(p, graph::YELLOW);
    graph::bar(x, 26, x + 44, 62);
    graph::setcolor(graph::WHITE);
    graph::rectangle(x, 26, x + 44, 62);
    label(x + 14, 66, std::to_string(p));
  }
  graph::setbkcolor(graph::BLACK);
}

void lines_and_boxes() {
  label(4, 82, "lines, boxes, pixels");
  // A fan of lines in every colour, clipped at a viewport.
  graph::setviewport(4, 94, 124, 214, true);
  graph::setcolor(graph::DARKGRAY);
  graph::rectangle(0, 0, 120, 120);
  for (int i = 0; i < 32; ++i) {
    const double a = 2 * std::numbers::pi * i / 32;
    graph::setcolor(1 + i % 15);
    graph::line(60, 60, static_cast<int>(std::lround(60 + 90 * std::cos(a))),
                static_cast<int>(std::lround(60 - 90 * std::sin(a))));
  }
  graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), true);
  graph::setcolor(graph::LIGHTGREEN);
  graph::rectangle(134, 94, 194, 134);
  graph::setfillstyle(graph::SOLID_FILL, graph::RED);
  graph::bar(140, 100, 188, 128);
  graph::moveto(134, 144);
  graph::setcolor(graph::LIGHTCYAN);
  for (int i = 0; i < 6; ++i) graph::linerel(10, i % 2 ? -20 : 20);
  for (int i = 0; i < 60; ++i) graph::putpixel(134 + i, 180 + (i * i) % 30, 1 + i % 15);
}

void conics() {
  label(210, 82, "circle, arc, ellipse");
  graph::setcolor(graph::YELLOW);
  graph::circle(250, 134, 38);
  graph::circle(250, 134, 0);
  graph::setcolor(graph::LIGHTRED);
  graph::arc(250, 134, 30, 240, 28);
  const graph::ArcCoords a = graph::getarccoords();
  graph::setcolor(graph::WHITE);
  graph::line(a.x, a.y, a.xstart, a.ystart);
  graph::line(a.x, a.y, a.xend, a.yend);
  graph::setcolor(graph::LIGHTGREEN);
  graph::ellipse(335, 134, 0, 360, 40, 20);
  graph::setcolor(graph::LIGHTMAGENTA);
  graph::ellipse(335, 134, 90, 270, 20, 45);
  graph::setcolor(graph::CYAN);
  graph::ellipse(335, 134, -45, 45, 44, 30);
}

// A turtle image drawn in the top-left corner and captured, before anything
// else is on the screen.
std::vector<std::uint8_t> turtle_image() {
  graph::setviewport(0, 0, 30, 30, false);
  graph::setcolor(graph::YELLOW);
  graph::setfillstyle(graph::SOLID_FILL, graph::LIGHTBLUE);
  const graph::Point turtle[] = {{26, 5}, {11, 11}, {19, 19}, {26, 5}};
  graph::fillpoly(turtle);
  std::vector<std::uint8_t> sprite(graph::imagesize(0, 0, 30, 30));
  graph::getimage(0, 0, 30, 30, sprite);
  graph::clearviewport();
  graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), true);
  return sprite;
}

void polygons_and_images(const std::vector<std::uint8_t>& sprite) {
  label(390, 82, "fillpoly, floodfill, XOR image");
  graph::setcolor(graph::WHITE);
  graph::setfillstyle(graph::SOLID_FILL, graph::RED);
  const graph::Point star[] = {{430, 96}, {455, 172}, {390, 125}, {470, 125}, {405, 172}};
  graph::fillpoly(star);  // even-odd: the centre stays empty

  // The turtle image put with exclusive-or over a hatch, once and twice, then copied.
  graph::setfillstyle(graph::HATCH_FILL, graph::GREEN);
  graph::bar(480, 96, 630, 136);
  graph::putimage(490, 100, sprite, graph::XOR_PUT);
  graph::putimage(530, 100, sprite, graph::XOR_PUT);
  graph::putimage(530, 100, sprite, graph::XOR_PUT);  // gone again: the hatch is back
  graph::putimage(570, 100, sprite, graph::COPY_PUT);

  // Flood fill inside a closed outline, with a pattern.
  graph::setcolor(graph::LIGHTCYAN);
  graph::circle(520, 178, 28);
  graph::line(492, 178, 548, 178);
  graph::setfillstyle(graph::XHATCH_FILL, graph::LIGHTMAGENTA);
  graph::floodfill(520, 165, graph::LIGHTCYAN);
  graph::setfillstyle(graph::SOLID_FILL, graph::BROWN);
  graph::floodfill(520, 190, graph::LIGHTCYAN);
  graph::setcolor(graph::WHITE);
  const graph::Point zigzag[] = {{560, 150}, {580, 200}, {600, 150}, {620, 200}};
  graph::drawpoly(zigzag);
}

void fonts() {
  label(4, 226, "Fonts: default 8 x 8 (sizes 1 and 2), Triplex, Small, Sans Serif, Gothic");
  graph::setcolor(graph::WHITE);
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  graph::outtextxy(4, 240, "Default 1: Programme de démonstration ├──┤ ╔══╗ ░▒▓█"_cp437);
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 2);
  graph::outtextxy(4, 252, "Default 2: à côté ─────"_cp437);
  struct Stroked {
    int font, size, y;
    const char* name;
  };
  const Stroked stroked[] = {{graph::TRIPLEX_FONT, 4, 272, "Triplex"},
                             {graph::SMALL_FONT, 6, 312, "Small"},
                             {graph::SANS_SERIF_FONT, 4, 340, "Sans Serif"},
                             {graph::GOTHIC_FONT, 4, 380, "Gothic"}};
  for (const Stroked& f : stroked) {
    graph::settextstyle(f.font, graph::HORIZ_DIR, f.size);
    graph::setcolor(graph::YELLOW);
    const std::string text = std::string(f.name) + std::string(": élève, çà et là"_cp437);
    graph::outtextxy(4, f.y, text);
    // The box that textwidth/textheight promise.
    graph::setcolor(graph::DARKGRAY);
    graph::rectangle(3, f.y - 1, 4 + graph::textwidth(text), f.y + graph::textheight(text));
  }
}

void palette() {
  label(4, 426, "The sixteen colours");
  for (int c = 0; c < 16; ++c) {
    graph::setfillstyle(graph::SOLID_FILL, c);
    graph::bar(4 + c * 39, 438, 40 + c * 39, 470);
    graph::setcolor(graph::DARKGRAY);
    graph::rectangle(4 + c * 39, 438, 40 + c * 39, 470);
  }
  graph::setcolor(graph::WHITE);
  graph::rectangle(0, 0, graph::getmaxx(), graph::getmaxy());
}

}  // namespace

int main(int argc, char** argv) {
  host::init(argc, argv, "TESTCARD");
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  if (const int error = graph::graphresult(); error != graph::GR_OK) {
    std::fprintf(stderr, "testcard: %s\n", graph::grapherrormsg(error).c_str());
    return 1;
  }
  const std::vector<std::uint8_t> sprite = turtle_image();
  label(4, 3, "Tortel graphics service: test card, 640 x 480, 16 colours", graph::WHITE);
  fill_patterns();
  lines_and_boxes();
  conics();
  polygons_and_images(sprite);
  fonts();
  palette();
  crt::readkey();
  graph::closegraph();
  return 0;
}
