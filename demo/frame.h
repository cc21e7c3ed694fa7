// frame.h - the screen frame every chapter draws on: a border with a title bar,
// the drawing area below it (the turtle window), the "Programming" pane at the
// bottom right that shows up to four code lines, and the key prompt box at the
// bottom left. Positions come from the screen tenths, so the frame scales with
// the screen; colours go through the colour table.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace demo {

// Draws the border and the title bar with title (its first 55 characters, code
// page 437) and "(DEMO)", and makes the drawing area the turtle window.
void titre(std::string_view title);
// Empties the pane lines and draws the empty Programming pane with its label.
void cadreprog();
// Shows lignes[1..4] in the pane in place of what it showed.
void ecritprog();
// Removes the pane, its shadow and its label.
void effaceprog();
// Shows the key prompt, waits for one key (typed-ahead keys do not count) and
// removes the prompt; Escape ends the program.
void attendtouche();
// The explanation panel over the lower part of the drawing area: a light blue
// box with a light red shadow, a yellow frame and two yellow lines of text (code
// page 437; the first line may run into the frame, which cuts it).
void explication(std::string_view first, std::string_view second);

// A step of a chapter: the pane lines it sets (a line left unchanged keeps its
// text) and the turtle operations that those lines show.
struct Stage {
  std::array<std::optional<std::string_view>, 4> lines;
  void (*operations)();
};
inline constexpr std::nullopt_t unchanged = std::nullopt;

// For each stage: its lines into the pane, its operations, then the key prompt.
void show_stages(std::span<const Stage> stages);

// Closes the graphics and ends the program with exit code 0: what Escape does.
[[noreturn]] void abandon();

}  // namespace demo
