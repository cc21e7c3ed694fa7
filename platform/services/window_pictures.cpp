// window_pictures.cpp - the window's icon and help panel (see window_pictures.h).
#include "platform/services/window_pictures.h"

#include <array>
#include <string>

#include "backends/hotkeys.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace services {

namespace {

constexpr int ICON_SIZE = 32;
constexpr int LINE_HEIGHT = 12;
constexpr int MARGIN = 12;
constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPHS_PER_ROW = 16;

// Runs draw on a fresh VGA screen of its own, then returns the top-left width x
// height of it; colour 0 is transparent when asked. The context goes with its
// screen; closegraph would tell the services that graphics closed.
template <typename Draw>
backend::Picture drawn_picture(int width, int height, bool transparent_black, Draw draw) {
  graph::Context context;
  const graph::UseContext use(context);
  int driver = graph::VGA, mode = graph::VGAHI;
  graph::initgraph(driver, mode, "");
  draw();
  backend::Picture picture{width, height, {}};
  const graph::Framebuffer* screen = graph::screen();
  if (screen == nullptr) return {};
  picture.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t colour = screen->at(x, y);
      const graph::Rgb rgb = graph::VGA_PALETTE[colour];
      const std::uint32_t alpha = transparent_black && colour == graph::BLACK ? 0 : 0xFF;
      picture.pixels.push_back(alpha << 24 | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b);
    }
  }
  return picture;
}

}  // namespace

backend::Picture window_icon() {
  return drawn_picture(ICON_SIZE, ICON_SIZE, true, [] {
    // The turtle's image at heading 0 (tip (15, 1), rear corners (10, 15) and
    // (20, 15) in its 31 x 31 square), doubled and centred.
    const std::array<graph::Point, 4> turtle{{{16, 2}, {6, 30}, {26, 30}, {16, 2}}};
    graph::setcolor(graph::YELLOW);
    graph::setfillstyle(graph::SOLID_FILL, graph::LIGHTBLUE);
    graph::fillpoly(turtle);
  });
}

backend::Picture help_panel() {
  const std::string heading = "Hotkeys of the window (Alt: the left Alt key)";
  const std::string closing = "Any key closes this panel, and does nothing else.";
  std::size_t columns = heading.size();
  for (const backend::HotkeyHelp& hotkey : backend::HOTKEYS) columns = std::max(columns, backend::hotkey_line(hotkey).size());
  const int rows = static_cast<int>(backend::HOTKEYS.size()) + 4;  // the heading and the closing line, each after a gap
  const int width = static_cast<int>(columns) * GLYPH_WIDTH + 2 * MARGIN;
  const int height = rows * LINE_HEIGHT + 2 * MARGIN - (LINE_HEIGHT - GLYPH_WIDTH);
  return drawn_picture(width, height, false, [&] {
    graph::setfillstyle(graph::SOLID_FILL, graph::BLUE);
    graph::bar(0, 0, width - 1, height - 1);
    graph::setcolor(graph::WHITE);
    graph::rectangle(2, 2, width - 3, height - 3);
    graph::setcolor(graph::YELLOW);
    graph::outtextxy(MARGIN, MARGIN, heading);
    graph::setcolor(graph::WHITE);
    int y = MARGIN + 2 * LINE_HEIGHT;
    for (const backend::HotkeyHelp& hotkey : backend::HOTKEYS) {
      graph::outtextxy(MARGIN, y, backend::hotkey_line(hotkey));
      y += LINE_HEIGHT;
    }
    graph::setcolor(graph::LIGHTCYAN);
    graph::outtextxy(MARGIN, y + LINE_HEIGHT, closing);
  });
}

backend::Picture font_picture() {
  constexpr int side = GLYPHS_PER_ROW * GLYPH_WIDTH;
  return drawn_picture(side, side, true, [] {
    graph::setcolor(graph::WHITE);
    for (int code = 1; code < 256; ++code) {  // glyph 0 is blank
      const char glyph = static_cast<char>(code);
      graph::outtextxy(code % GLYPHS_PER_ROW * GLYPH_WIDTH, code / GLYPHS_PER_ROW * GLYPH_WIDTH,
                       std::string_view(&glyph, 1));
    }
  });
}

}  // namespace services
