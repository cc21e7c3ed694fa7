// workshop.h - the interactive workshop: commands typed on the command line of
// the demo's frame run at once on the turtle, in French or English; the session
// can be undone and redone (by replaying it unseen), saved and loaded, followed
// step by step with its call stack, and watched through the rounding lens.
// Graphics must be open; the workshop returns control (an exit code), it never
// ends the process itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "lang/logo.h"

namespace atelier {

struct WorkshopOptions {
  logo::Language language = logo::Language::en;
  std::int64_t max_steps = 0;             // 0: no limit
  int max_depth = logo::DEFAULT_MAX_DEPTH;  // procedure calls in calls
  std::filesystem::path history_file;     // empty: the history is not kept
  bool transcript = true;                 // the pane's lines on standard output too
};

class Workshop;

// A session driven without the keyboard, for benchmarks and tests: lines are
// entered as if typed (UTF-8), and the screen is the workshop's, drawn on the
// graphics open now.
class Session {
 public:
  explicit Session(const WorkshopOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void enter(const std::string& line);  // a command, a definition's line or a workshop command
  void undo();
  void redo();

 private:
  std::unique_ptr<Workshop> workshop_;
};

// The command line until QUIT (or, headless, until the key script is used up).
// Returns the exit code: 0.
int run_workshop(const WorkshopOptions& options);

// Runs the file, and again each time it changes, until Escape; 0, or 1 when it
// cannot be read at the start.
int watch_file(const WorkshopOptions& options, const std::filesystem::path& file);

}  // namespace atelier
