// demo.h - state shared by the demonstration's main routine, its screen frame and
// its chapters: the colour table, the last key read and the Programming pane's
// lines, plus the rounding every layout formula uses.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace demo {

// Rounds to the nearest whole number, halves away from zero.
inline int round_int(double value) { return static_cast<int>(std::lround(value)); }

// The colour number used wherever the demo means colour i (1..15). In colour mode
// it is i itself; on a monochrome screen every even colour becomes the odd one
// just below it, so the demo never asks for an even colour there.
class ColourTable {
 public:
  void fill(bool mono) {
    for (int i = 1; i <= 15; ++i) entries_[i] = static_cast<std::uint8_t>(mono && i % 2 == 0 ? i - 1 : i);
  }
  std::uint8_t operator[](int i) const {
    if (i < 1 || i > 15) throw std::out_of_range("demo: colour index outside 1..15");
    return entries_[i];
  }

 private:
  std::array<std::uint8_t, 16> entries_{};
};

// The four code lines of the Programming pane, indexed 1 to 4, in code page 437.
class PaneLines {
 public:
  static constexpr std::size_t max_length = 55;  // longer lines are cut when shown
  std::string& operator[](int k) { return lines_.at(index(k)); }
  const std::string& operator[](int k) const { return lines_.at(index(k)); }
  void clear() { lines_ = {}; }

 private:
  static std::size_t index(int k) {
    if (k < 1 || k > 4) throw std::out_of_range("demo: pane line outside 1..4");
    return static_cast<std::size_t>(k - 1);
  }
  std::array<std::string, 4> lines_{};
};

extern ColourTable coul;
extern std::uint8_t ch;          // the last key read by the demo
extern PaneLines lignes;         // what the next ecritprog shows
extern PaneLines lignesvues;     // what the pane shows now

inline constexpr std::uint8_t ESCAPE = 27;

}  // namespace demo
