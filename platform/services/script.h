// script.h - key scripts: keystrokes fed to the keyboard as if typed.
//
// Every character of a script is a key (line breaks excepted, so a script file
// may be split into lines), except `{`, which starts a named key: {ESC},
// {ENTER}, {TAB}, {BS}, {SPACE}, {UP}, {DOWN}, {LEFT}, {RIGHT}, {HOME}, {END},
// {PGUP}, {PGDN}, {INS}, {DEL}, {F1} to {F12}, {{ for the `{` key itself, {@}
// for the `@` key (a script given as @FILE names a file, so a script that
// types "@" first writes {@}), and {WAIT n}. Names are not case-sensitive.
// Characters are UTF-8 and become code page 437 keys.
//
// Limits: a script holds at most MAX_SCRIPT_BYTES bytes; a {WAIT n}, and the
// waits in a row before one key together, last at most MAX_WAIT_MS.
//
// Feeding: a key is pressed the first time the program reads or polls the
// keyboard after the previous scripted key was consumed (read completely, or
// thrown away by a flush or a full buffer). After {WAIT n} the next key is
// pressed n ms after that moment instead, whether or not the program looks.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/keyboard.h"

namespace services {

inline constexpr std::size_t MAX_SCRIPT_BYTES = 1 << 20;  // 1 MiB
inline constexpr std::uint32_t MAX_WAIT_MS = 86'400'000;  // a day

// One key of a script and the wait before it; eight bytes, so that the
// longest script takes at most 8 MiB.
struct ScriptStep {
  std::uint32_t wait_ms = 0;  // 0: pressed when the program looks
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool has_key = false;  // false for a trailing {WAIT n}

  std::int64_t wait_us() const { return std::int64_t{wait_ms} * 1000; }
  Keystroke key() const { return {ch, scan, true}; }
  bool operator==(const ScriptStep&) const = default;
};
static_assert(sizeof(ScriptStep) == 8);

// Parses a script; throws std::invalid_argument naming the fault.
std::vector<ScriptStep> parse_script(std::string_view script);

// The text of a script file ("-": standard input), at most MAX_SCRIPT_BYTES;
// throws std::invalid_argument naming the file: it cannot be read, is a
// folder, or is larger.
std::string read_script_file(const std::string& path);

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
