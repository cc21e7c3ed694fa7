// pc_key_expectations.h - what the key translation tests expect of a key
// press: a keystroke (a character and a PC scan code) or typed text with the
// scan code of its key, read off the backend's event.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "backends/backend.h"

namespace keytest {

struct Key {
  std::uint8_t ch, scan;
  std::string text;  // for text events; ch is then 0
  bool operator==(const Key&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Key& key) {
  if (!key.text.empty()) return out << "text \"" << key.text << "\" scan " << int{key.scan};
  return out << "keystroke " << int{key.ch} << " scan " << int{key.scan};
}

inline Key stroke(std::uint8_t ch, std::uint8_t scan) { return {ch, scan, ""}; }
inline Key typed(const char* text, std::uint8_t scan) { return {0, scan, text}; }

// The key an event gives the program: typed text, or else a keystroke.
inline Key key_of(const backend::Event& event) {
  if (event.kind == backend::Event::Kind::text) return {0, event.scan, event.text};
  EXPECT_EQ(event.kind, backend::Event::Kind::keystroke);
  return {event.ch, event.scan, ""};
}

}  // namespace keytest
