// screen.cpp - the workshop's frame, its command pane and its panels, drawn
// with the demo's colours and its 8 x 8 font.
#include "atelier/screen.h"

#include <algorithm>
#include <cmath>

#include "platform/graph.h"
#include "turtle/tortel.h"

namespace atelier {

namespace {

constexpr int CHAR = 8;       // the default font's cell
constexpr int LINE = 10;      // pane lines are 10 pixels apart, as in the demo
constexpr int MARGIN = 8;     // text starts 8 pixels into the pane
// The session's lines plus the input line: 6 + 1 = 7 rows. Step mode shares out the same 7 rows
// differently.
constexpr int PANE_LINES = Screen::LOG_LINES + 1;

int round_int(double value) { return static_cast<int>(std::lround(value)); }

// Worked out from the screen size on every call, so it needs graphics open. On a 640 x 480 screen
// the bottom is 469, the top 469 - (7 * 10 + 10) = 389, and the right edge 625.
Area pane_face() {
  const int bottom = graph::getmaxy() - 10;
  return {8, bottom - (PANE_LINES * LINE + 10), graph::getmaxx() - 14, bottom};
}

// The red label box straddling the pane's top edge.
Area label_box() {
  const Area face = pane_face();
  return {16, face.top - 12, 16 + 12 * CHAR, face.top + 2};
}

// Keeps the drawing colour and the text style of the turtle's program across
// the frame's drawing, with the turtle image off meanwhile.
class Drawing {
 public:
  // The colour is read before anything is drawn. Size 1 of the default font gives the 8-pixel
  // cells that CHAR and the column arithmetic count on.
  Drawing() : colour_(graph::getcolor()) {
    tortel::toff();
    graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  }
  // Runs when the caller's scope closes, after its last drawing call, so a routine that returns
  // early still restores the colour and the turtle.
  ~Drawing() {
    graph::setcolor(colour_);
    tortel::ton();
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

 private:
  int colour_;
};

// Takes screen coordinates, but leaves the viewport on the filled area: what is drawn next counts
// from its corner unless the viewport is set again.
void open_face(const Area& face, int colour) {
  tortel::fillwin(static_cast<std::int16_t>(face.left), static_cast<std::int16_t>(face.top),
                  static_cast<std::int16_t>(face.right), static_cast<std::int16_t>(face.bottom),
                  static_cast<std::uint8_t>(colour), false);
}

}  // namespace

// The top lies one row below the title bar's lower edge, title_bottom in frame(), so the two
// formulas must change together.
Area Screen::turtle_window() {
  return {1, round_int(tortel::yscr[1] / 3.0 + 2), graph::getmaxx() - 1, label_box().top - 4};
}

// Whole cells between the two margins: on a 640-pixel screen (625 - 8 + 1 - 16) / 8 = 75.
std::size_t Screen::columns() {
  const Area face = pane_face();
  return static_cast<std::size_t>((face.right - face.left + 1 - 2 * MARGIN) / CHAR);
}

void Screen::frame(std::string_view title, std::string_view modes) {
  const Drawing drawing;
  const int max_x = graph::getmaxx();
  const int max_y = graph::getmaxy();
  const int title_bottom = round_int(tortel::yscr[1] / 3.0 + 1);
  graph::setviewport(0, 0, max_x, max_y, true);
  graph::setcolor(graph::YELLOW);
  graph::rectangle(0, 0, max_x, max_y);
  graph::rectangle(0, 0, max_x, title_bottom);
  open_face({1, 1, max_x - 1, title_bottom - 1}, graph::RED);
  // Back to the whole screen, because filling the title bar moved the viewport into it.
  graph::setviewport(0, 0, max_x, max_y, true);
  graph::setcolor(graph::YELLOW);
  title = title.substr(0, 55);
  // Half of an 8-pixel cell per character to the left of the middle: 15 characters on a 640-pixel
  // screen start at 319.5 - 60, rounded to 260.
  graph::outtextxy(round_int(max_x / 2.0 - 4.0 * static_cast<double>(title.size())), 4, title);
  graph::outtextxy(max_x - 8 - CHAR * static_cast<int>(modes.size()), 4, modes);
  const Area window = turtle_window();
  graph::line(1, window.bottom + 1, max_x - 1, window.bottom + 1);
  open_face({1, window.bottom + 2, max_x - 1, max_y - 1}, graph::getbkcolor());
  const Area face = pane_face();
  tortel::shadowwin(static_cast<std::int16_t>(face.left), static_cast<std::int16_t>(face.top),
                    static_cast<std::int16_t>(face.right), static_cast<std::int16_t>(face.bottom), graph::BLUE,
                    graph::RED, false);
  graph::setcolor(graph::YELLOW);
  graph::rectangle(0, 0, face.right - face.left, face.bottom - face.top);
  const Area label = label_box();
  // Drawn after the pane and its border, so that the label covers the part of the border it
  // straddles.
  open_face(label, graph::RED);
  graph::setcolor(graph::YELLOW);
  graph::outtextxy(3, 3, "Programming");
}

void Screen::log(std::string_view line) {
  const std::size_t width = columns();
  // The test comes last so that an empty line still adds a blank row. At 75 columns, 160
  // characters become rows of 75, 75 and 10.
  do {
    log_.emplace_back(line.substr(0, width));
    line.remove_prefix(std::min(width, line.size()));
  } while (!line.empty());
  constexpr std::size_t KEPT = 200;
  if (log_.size() > KEPT) log_.erase(log_.begin(), log_.end() - KEPT);
}

// Fills upwards from the lowest row: 2 lines with shown = 6 leave four rows blank and stand at y =
// 45 and 55, just above the input line at 65.
void Screen::text_lines(const std::vector<std::string>& lines, int shown) {
  // The newest line stands lowest, next to what follows it.
  const int count = std::min(shown, static_cast<int>(lines.size()));
  const int first = static_cast<int>(lines.size()) - count;
  for (int k = 0; k < count; ++k) {
    graph::outtextxy(MARGIN, 5 + LINE * (shown - count + k), lines[static_cast<std::size_t>(first + k)]);
  }
}

void Screen::pane(std::string_view prompt, std::string_view text, std::size_t cursor, bool show_cursor) {
  const Drawing drawing;
  const Area face = pane_face();
  // One pixel inside the face on each side, so the yellow border from frame() survives each
  // redraw.
  open_face({face.left + 1, face.top + 1, face.right - 1, face.bottom - 1}, graph::BLUE);
  graph::setviewport(face.left, face.top, face.right, face.bottom, true);
  graph::setcolor(graph::WHITE);
  text_lines(log_, LOG_LINES);
  // The input line scrolls sideways so that the cursor stays in sight.
  const std::size_t width = columns();
  std::string line = std::string(prompt) + std::string(text);
  std::size_t at = prompt.size() + cursor;
  // With 75 columns and the cursor at 80, 6 characters are skipped and the cursor lands on 74, the
  // last column.
  const std::size_t skip = at + 1 > width ? at + 1 - width : 0;
  line = line.substr(std::min(skip, line.size()), width);
  at -= skip;
  const int y = 5 + LINE * LOG_LINES;
  graph::setcolor(graph::YELLOW);
  graph::outtextxy(MARGIN, y, line);
  if (!show_cursor) return;
  const int x = MARGIN + CHAR * static_cast<int>(at);
  graph::setfillstyle(graph::SOLID_FILL, graph::YELLOW);
  graph::bar(x, y - 1, x + CHAR - 1, y + CHAR);
  // The block has just covered the character under the cursor, so it is drawn again in blue. Past
  // the end of the line there is none to draw.
  if (at < line.size()) {
    graph::setcolor(graph::BLUE);
    graph::outtextxy(x, y, line.substr(at, 1));
  }
}

void Screen::step_pane(const std::vector<std::string>& stack, std::string_view line, std::size_t mark_from,
                       std::size_t mark_length, std::string_view keys) {
  const Drawing drawing;
  const Area face = pane_face();
  open_face({face.left + 1, face.top + 1, face.right - 1, face.bottom - 1}, graph::BLUE);
  graph::setviewport(face.left, face.top, face.right, face.bottom, true);
  graph::setcolor(graph::WHITE);
  // One row fewer than in pane(), since the line being run and the keys take the two lowest rows.
  text_lines(stack, LOG_LINES - 1);
  const std::size_t width = columns();
  // The marked word stays in sight on a long line.
  const std::size_t skip = mark_from + mark_length > width ? mark_from + mark_length - width : 0;
  const std::string shown(line.substr(std::min(skip, line.size()), width));
  // A marked word wider than the pane can start before the visible part; the unsigned position
  // then stops at 0 instead of wrapping round.
  mark_from -= std::min(skip, mark_from);
  const int y = 5 + LINE * (LOG_LINES - 1);
  graph::setcolor(graph::YELLOW);
  graph::outtextxy(MARGIN, y, shown);
  if (mark_from < shown.size()) {
    // Cuts the mark to what is visible, so the bar does not run past the text.
    const std::size_t length = std::min(mark_length, shown.size() - mark_from);
    const int x = MARGIN + CHAR * static_cast<int>(mark_from);
    graph::setfillstyle(graph::SOLID_FILL, graph::YELLOW);
    graph::bar(x, y - 1, x + CHAR * static_cast<int>(length) - 1, y + CHAR);
    graph::setcolor(graph::RED);
    graph::outtextxy(x, y, shown.substr(mark_from, length));
  }
  graph::setcolor(graph::LIGHTCYAN);
  graph::outtextxy(MARGIN, y + LINE, keys.substr(0, width));
}

void Screen::panel(std::string_view heading, const std::vector<std::string>& lines, std::string_view footer) {
  const Drawing drawing;
  const Area window = turtle_window();
  const Area box{window.left + 8, window.top + 6, window.right - 14, window.bottom - 10};
  tortel::shadowwin(static_cast<std::int16_t>(box.left), static_cast<std::int16_t>(box.top),
                    static_cast<std::int16_t>(box.right), static_cast<std::int16_t>(box.bottom), graph::BLUE,
                    graph::RED, true);
  graph::setcolor(graph::YELLOW);
  graph::rectangle(0, 0, box.right - box.left, box.bottom - box.top);
  graph::outtextxy(MARGIN, 6, heading);
  graph::setcolor(graph::WHITE);
  // The lines are neither counted nor cut here, so the caller must pass no more than the box
  // holds, as the help does by paging.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    graph::outtextxy(MARGIN, 22 + LINE * static_cast<int>(k), lines[k]);
  }
  graph::setcolor(graph::LIGHTCYAN);
  graph::outtextxy(MARGIN, box.bottom - box.top - 14, footer);
}

}  // namespace atelier
