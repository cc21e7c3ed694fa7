// screen.h - the workshop's screen in the demo's look: a yellow border and a red
// title bar, the turtle window in the upper part, and at the bottom the blue
// "Programming" pane holding the command line: the last lines of the session
// (commands and messages) above the input line with its cursor; in step mode,
// the call stack above the line being run. A panel over the turtle window
// shows the help.
//
// Every routine keeps the turtle's state: it takes the turtle image off while
// it draws, keeps the drawing colour, and gives the viewport back to the
// turtle window (ton).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace atelier {

struct Area {
  int left, top, right, bottom;
};

class Screen {
 public:
  static constexpr int LOG_LINES = 6;  // lines of the session above the input line

  // The turtle window: below the title bar, above the pane.
  static Area turtle_window();
  // Characters that fit on a line of the pane.
  static std::size_t columns();

  // Draws the border, the title bar (title and, at its right, the modes) and the
  // empty pane, and makes the turtle window current (the turtle is not moved).
  void frame(std::string_view title, std::string_view modes);
  // Adds lines (code page 437) to the session's lines, cut to the pane's width
  // over several lines.
  void log(std::string_view line);
  // Draws the pane: the last lines of the session and the input line, prompt
  // and text (code page 437), the cursor a yellow block at index cursor of text.
  void pane(std::string_view prompt, std::string_view text, std::size_t cursor, bool show_cursor = true);
  // Step mode's pane: the call stack (its last lines, deepest last), the line
  // being run with the word at [mark_from, mark_from + mark_length) marked, and
  // a line of keys below it.
  void step_pane(const std::vector<std::string>& stack, std::string_view line, std::size_t mark_from,
                 std::size_t mark_length, std::string_view keys);
  // A panel over the turtle window with these lines (code page 437) and a
  // footer line; the drawing under it comes back only by drawing it again.
  void panel(std::string_view heading, const std::vector<std::string>& lines, std::string_view footer);

 private:
  void text_lines(const std::vector<std::string>& lines, int shown);
  std::vector<std::string> log_;
};

}  // namespace atelier
