// session.h - one run of a Logo program on the turtle's screen: the screen
// prepared, the program run under its limits with Escape watched and every
// turtle command traced, and the outcome told in the learner's language.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "lang/logo.h"

namespace atelier {

struct Settings {
  logo::Language language = logo::Language::en;
  std::int64_t max_steps = 0;  // 0: no limit
  int max_depth = logo::DEFAULT_MAX_DEPTH;
  std::ostream* trace = nullptr;  // one JSON line per turtle command, when set
  bool watch_escape = false;      // poll the keyboard for Escape between commands
};

enum class Outcome { ended, stopped, failed };

// Clears the screen for a program: the whole screen is the turtle window, the
// turtle shown at its centre, heading 0, pen down, white, no pause.
void prepare_screen();

// Runs a parsed program (no errors) with graphics open; errors and the stop
// are told on err, PRINT's lines go to out.
Outcome run(logo::Workspace& workspace, const logo::Chunk& chunk, const Settings& settings, std::string_view file,
            std::string_view source, std::ostream& out, std::ostream& err);

// One trace line: the command's library name, its inputs, the turtle before
// and after it, pen and colour after it, and the line it came from.
struct TurtleState {
  int x = 0, y = 0, heading = 0;
};
std::string trace_line(const logo::CommandEvent& event, const TurtleState& before, const TurtleState& after,
                       bool pen, int colour);

}  // namespace atelier
