// script.h - key scripts: keystrokes fed to the keyboard as if typed.
//
// Every character of a script is a key (line breaks excepted, so a script file
// may be split into lines), except `{`, which starts a named key: {ESC},
// {ENTER}, {TAB}, {BS}, {SPACE}, {UP}, {DOWN}, {LEFT}, {RIGHT}, {HOME}, {END},
// {PGUP}, {PGDN}, {INS}, {DEL}, {F1} to {F12}, {{ for the `{` key itself, and
// {WAIT n}. Names are not case-sensitive. Characters are UTF-8 and become code
// page 437 keys.
//
// Feeding: a key is pressed the first time the program reads or polls the
// keyboard after the previous scripted key was consumed (read completely, or
// thrown away by a flush or a full buffer). After {WAIT n} the next key is
// pressed n ms after that moment instead, whether or not the program looks.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/services/keyboard.h"

namespace services {

struct ScriptStep {
  std::int64_t wait_us = 0;          // 0: pressed when the program looks
  std::optional<Keystroke> key;      // empty for a trailing {WAIT n}
};

// Parses a script; throws std::invalid_argument naming the fault.
std::vector<ScriptStep> parse_script(std::string_view script);

class ScriptFeeder {
 public:
  ScriptFeeder() = default;
  // Starts feeding the steps; the first wait counts from now_us.
  ScriptFeeder(std::vector<ScriptStep> steps, std::int64_t now_us);

  // Presses the keys that are due at now_us into the keyboard; looking tells
  // whether the program is reading or polling the keyboard right now.
  void feed(Keyboard& keyboard, std::int64_t now_us, bool looking);
  // The scripted key that was last pressed has been read or thrown away.
  void consumed(std::int64_t now_us);
  // The time the next key falls due by itself (after a wait), if one does.
  std::optional<std::int64_t> next_due() const;
  // Every step has been pressed and consumed.
  bool used_up() const { return next_ >= steps_.size() && !outstanding_; }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  bool outstanding_ = false;  // a scripted key waits in the keyboard
  std::int64_t consumed_at_ = 0;
};

}  // namespace services
