// command_line.h - the workshop's input line: the text being typed (code page
// 437 bytes) with its cursor, the history of the lines entered (Up and Down walk
// it; it is kept between sessions in a file), and the completion of a name by
// Tab. No screen: the workshop draws what these hold.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace atelier {

// The line being edited. The cursor stands before the character at its index
// (at the end: after the last one).
class CommandLine {
 public:
  static constexpr std::size_t MAX_LENGTH = 250;  // a longer line is not typed further

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }

  void insert(char byte);  // at the cursor, which moves past it
  void left();
  void right();
  void home();
  void end();
  void backspace();  // removes the character before the cursor
  void erase();      // removes the character under the cursor (Delete)
  // Replaces the whole text; the cursor goes to its end.
  void set(std::string text);

 private:
  std::string text_;
  std::size_t cursor_ = 0;
};

// The lines entered, oldest first, and the walk through them with Up and Down.
class History {
 public:
  static constexpr std::size_t MAX_ENTRIES = 500;  // the oldest go first

  // Adds an entered line (not a blank one, nor one equal to the last) and ends the walk.
  void add(const std::string& line);
  // The line before the one shown; draft is what was being typed when the walk
  // began, given back by down() at its end. Stays on the oldest line.
  const std::string& up(const std::string& draft);
  // The line after the one shown, or the draft after the newest.
  const std::string& down();
  const std::vector<std::string>& entries() const { return entries_; }

  // The history file: $XDG_STATE_HOME/tortel/atelier-history, or
  // ~/.local/state/tortel/atelier-history; empty when neither can be named.
  static std::filesystem::path default_file();
  // Reads the file (UTF-8, one line each); a missing file is an empty history.
  void load(const std::filesystem::path& file);
  // Writes it whole under a temporary name, then renames it; false when it cannot.
  bool save(const std::filesystem::path& file) const;

 private:
  std::vector<std::string> entries_;  // code page 437
  std::size_t walk_ = 0;              // entries_.size(): not walking
  std::string draft_;
};

// What Tab does to the word before the cursor: it completes it when one name
// fits, extends it to what all the fitting names share otherwise, and lists
// them (in candidates) when more than one fits.
struct Completion {
  std::string text;
  std::size_t cursor = 0;
  std::vector<std::string> candidates;
};
// names: the names that may be completed (code page 437), compared without
// case and accents. The completion keeps the case of the typed word's last letter.
Completion complete(const std::string& text, std::size_t cursor, const std::vector<std::string>& names);

}  // namespace atelier
