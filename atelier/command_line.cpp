// command_line.cpp - the input line, its history and the completion of names.
#include "atelier/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "lang/logo.h"
#include "platform/cp437.h"

namespace atelier {

// Counts code page 437 bytes, one to a character. At 250 bytes the new one is dropped silently.
// The cursor stays between 0 and the text's size, which the iterator arithmetic relies on.
void CommandLine::insert(char byte) {
  if (text_.size() >= MAX_LENGTH) return;
  text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_), byte);
  ++cursor_;
}

void CommandLine::left() {
  if (cursor_ > 0) --cursor_;
}

void CommandLine::right() {
  if (cursor_ < text_.size()) ++cursor_;
}

void CommandLine::home() { cursor_ = 0; }

void CommandLine::end() { cursor_ = text_.size(); }

void CommandLine::backspace() {
  if (cursor_ == 0) return;
  // The cursor steps back before the erase: "abc" with the cursor at 2 loses the b and leaves the
  // cursor at 1.
  text_.erase(--cursor_, 1);
}

void CommandLine::erase() {
  if (cursor_ < text_.size()) text_.erase(cursor_, 1);
}

void CommandLine::set(std::string text) {
  text_ = std::move(text);
  if (text_.size() > MAX_LENGTH) text_.resize(MAX_LENGTH);
  cursor_ = text_.size();
}

void History::add(const std::string& line) {
  // An empty line counts as blank too; a line of tabs does not.
  const bool blank = line.find_first_not_of(' ') == std::string::npos;
  if (!blank && (entries_.empty() || entries_.back() != line)) {
    entries_.push_back(line);
    if (entries_.size() > MAX_ENTRIES) entries_.erase(entries_.begin());
  }
  // Done even when the line was not stored, so that the next Up starts again from the newest
  // entry.
  walk_ = entries_.size();
  draft_.clear();
}

// With entries A and B, walk_ rests at 2: the first Up keeps the draft and gives B, the second
// gives A, and further ones stay on A. The reference points into the history, so a later add() may
// invalidate it.
const std::string& History::up(const std::string& draft) {
  if (walk_ >= entries_.size()) {
    draft_ = draft;
    walk_ = entries_.size();
  }
  if (walk_ == 0) return entries_.empty() ? draft_ : entries_.front();
  return entries_[--walk_];
}

const std::string& History::down() {
  if (walk_ + 1 >= entries_.size()) {
    walk_ = entries_.size();
    return draft_;
  }
  return entries_[++walk_];
}

std::filesystem::path History::default_file() {
  std::filesystem::path folder;
  // A relative XDG_STATE_HOME is passed over and HOME is tried instead.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    folder = state;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folder = std::filesystem::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return folder / "tortel" / "atelier-history";
}

void History::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      // Going through add() applies its rules on blanks, repeats and the entry limit to the file's
      // lines as well.
      add(cp437::from_utf8(line).substr(0, CommandLine::MAX_LENGTH));
    } catch (const std::invalid_argument&) {
      // A line written by another program, outside the code page: left out.
    }
  }
  walk_ = entries_.size();
}

bool History::save(const std::filesystem::path& file) const {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    for (const std::string& line : entries_) out << cp437::to_utf8(line) << '\n';
    // Closed before the test, because buffered bytes may fail to reach the file as late as this.
    out.close();
    if (!out) {
      std::filesystem::remove(part, error);
      return false;
    }
  }
  // The temporary file lies in the same folder, so a failed write leaves the old history in place.
  std::filesystem::rename(part, file, error);
  return !error;
}

namespace {

bool name_character(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return std::isalnum(code) != 0 || code >= 0x80 || byte == '_' || byte == '.' || byte == '?';
}

std::string key_of(std::string_view cp437_text) { return logo::normalise(cp437::to_utf8(cp437_text)); }

}  // namespace

Completion complete(const std::string& text, std::size_t cursor, const std::vector<std::string>& names) {
  Completion result{text, cursor, {}};
  std::size_t start = cursor;
  while (start > 0 && name_character(text[start - 1])) --start;
  if (start == cursor) return result;
  const std::string typed = text.substr(start, cursor - start);
  const std::string typed_key = key_of(typed);
  for (const std::string& name : names) {
    // Keys decide the match, while the name itself is listed, once even if names repeats it.
    if (name.size() >= typed.size() && key_of(name).starts_with(typed_key) &&
        std::find(result.candidates.begin(), result.candidates.end(), name) == result.candidates.end()) {
      result.candidates.push_back(name);
    }
  }
  if (result.candidates.empty()) return result;
  // What every fitting name shares (the whole name when one fits); it replaces
  // the typed word, which may lack the name's accents.
  std::string shared = result.candidates.front();
  for (const std::string& name : result.candidates) {
    std::size_t same = 0;
    // CERCLEDROIT and CERCLEGAUCHE leave CERCLE in shared.
    while (same < shared.size() && same < name.size() &&
           std::toupper(static_cast<unsigned char>(shared[same])) == std::toupper(static_cast<unsigned char>(name[same]))) {
      ++same;
    }
    shared.resize(same);
  }
  // Several names and nothing to add: the text stays as typed. A single name goes on, to gain its
  // accents and the space.
  if (shared.size() <= typed.size() && result.candidates.size() > 1) return result;
  const bool lower = std::islower(static_cast<unsigned char>(typed.back())) != 0;
  for (char& byte : shared) {
    const auto code = static_cast<unsigned char>(byte);
    // Bytes from 0x80 up keep the case they have in the name.
    if (code < 0x80) byte = static_cast<char>(lower ? std::tolower(code) : std::toupper(code));
  }
  if (result.candidates.size() == 1) {
    shared += ' ';
    // Emptied so that a finished word lists no choices.
    result.candidates.clear();
  }
  result.text.replace(start, typed.size(), shared);
  result.cursor = start + shared.size();
  return result;
}

}  // namespace atelier
