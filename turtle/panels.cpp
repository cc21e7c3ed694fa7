// panels.cpp - the three inspection panels: a framed blue box with a red shadow
// in the screen's top-left corner that shows the turtle's state, the turtle
// window or its tenths, waits for one key and then leaves its rectangle blank.
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "turtle/arith.h"
#include "turtle/internal.h"
#include "turtle/tortel.h"

namespace tortel {

namespace {

constexpr std::uint8_t FACE_COLOR = graph::BLUE;
constexpr std::uint8_t SHADOW_COLOR = graph::RED;
constexpr int TEXT_COLOR = graph::WHITE;
constexpr int TEXT_X = 5;

using namespace cp437::literals;
constexpr std::string_view BOX_HORIZONTAL = "─"_cp437;

struct TextLine {
  int y;
  std::string text;
};

// A horizontal line of count box-drawing characters.
std::string rule(int count) {
  std::string line;
  for (int k = 0; k < count; ++k) line += BOX_HORIZONTAL;
  return line;
}

// A number in its shortest decimal form, cut to its first 5 characters.
std::string number(int value) { return std::to_string(value).substr(0, 5); }

// A number right-aligned in width characters, cut to its first width characters.
std::string field(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text.substr(0, width);
}

std::string boolean(bool value) { return value ? "true" : "false"; }

// Shows the panel of width w and height h with its lines, waits for a key, blanks
// the panel and its shadow, and restores the drawing colour c0.
void show_panel(int c0, std::int16_t w, std::int16_t h, const std::vector<TextLine>& lines) {
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  turtleoff();
  shadowwin(0, 0, w, h, FACE_COLOR, SHADOW_COLOR, true);
  graph::setcolor(TEXT_COLOR);
  graph::rectangle(1, 1, w - 1, h - 1);
  for (const TextLine& line : lines) graph::outtextxy(TEXT_X, line.y, line.text);
  turtleon();

  crt::readkey();

  turtleoff();
  const auto background = static_cast<std::uint8_t>(graph::getbkcolor());
  graph::setcolor(background);
  fillwin(0, 0, arith::wrap16(w + detail::shadow_dx()), arith::wrap16(h + detail::shadow_dy()), background,
          true);
  turtleon();
  graph::setcolor(c0);
}

// Height of a panel: the given screen tenth plus a fraction of the first one.
std::int16_t panel_height(std::int16_t tenth, double fraction) {
  return arith::wrap16(tenth + arith::round_half_away(yscr[1] * fraction));
}

}  // namespace

void infotur() {
  const int c0 = graph::getcolor();
  std::vector<TextLine> lines = {
      {5, "About turtle:"},
      {10, rule(13)},
      {17, "xcor=" + number(xcor) + " ycor=" + number(ycor) + " heading=" + number(heading)},
      {29, "pen=" + boolean(pen) + " color=" + number(c0) + " turtle=" + boolean(turtle)},
      {41, "Press any key to continue ..."},
  };
  show_panel(c0, xscr[5], panel_height(yscr[1], 0.1), lines);
}

void infowt() {
  const int c0 = graph::getcolor();
  std::vector<TextLine> lines = {
      {5, "About windturtle:"},
      {10, rule(17)},
      {17, "xwintur1=" + number(xwintur1) + " ywintur1=" + number(ywintur1)},
      {29, "xwintur2=" + number(xwintur2) + " ywintur2=" + number(ywintur2)},
      {41, "fencetur=" + boolean(fencetur)},
      {53, "Press any key to continue ..."},
  };
  show_panel(c0, xscr[5], panel_height(yscr[1], 0.35), lines);
}

void infoxyi() {
  const int c0 = graph::getcolor();
  std::vector<TextLine> lines = {
      {0, std::string(16, ' ') + rule(6)},
      {5, "Windtur square: Center"},
      {10, rule(15) + " " + rule(6)},
  };
  for (int i = 1; i <= 10; ++i) {
    lines.push_back({12 * i + 5, "xi[" + field(i, 2) + "]=" + field(xi[i], 4) + " yi[" +
                                     field(i, 2) + "]=" + field(yi[i], 4)});
  }
  lines.push_back({58, rule(23)});
  lines.push_back({70, rule(23)});
  lines.push_back({137, "Press any key ..."});
  show_panel(c0, xscr[3], panel_height(yscr[3], 0.1), lines);
}

}  // namespace tortel
