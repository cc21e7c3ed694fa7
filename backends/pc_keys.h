// pc_keys.h - the PC keyboard's named keys: the character and scan code the PC
// keyboard service gives for each. Character 0 marks an extended key, whose
// scan code is read next. One table, shared by the window's and the web page's
// key translations and by the key scripts, which name the keys ({ESC}, {F1}, ...).
// Part of the backend contract (backend.h).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace backend {

struct PcKey {
  std::string_view name;  // upper case, as key scripts write it in braces
  std::uint8_t ch;
  std::uint8_t scan;
};

inline constexpr std::array<PcKey, 27> PC_KEYS{{
    {"ESC", 27, 1},   {"ENTER", 13, 28}, {"TAB", 9, 15},   {"BS", 8, 14},    {"SPACE", 32, 57},
    {"UP", 0, 72},    {"DOWN", 0, 80},   {"LEFT", 0, 75},  {"RIGHT", 0, 77}, {"HOME", 0, 71},
    {"END", 0, 79},   {"PGUP", 0, 73},   {"PGDN", 0, 81},  {"INS", 0, 82},   {"DEL", 0, 83},
    {"F1", 0, 59},    {"F2", 0, 60},     {"F3", 0, 61},    {"F4", 0, 62},    {"F5", 0, 63},
    {"F6", 0, 64},    {"F7", 0, 65},     {"F8", 0, 66},    {"F9", 0, 67},    {"F10", 0, 68},
    {"F11", 0, 133},  {"F12", 0, 134},
}};

// The scan codes of the letter keys A to Z, by their place on the keyboard (the
// place of that letter on a US layout), for Ctrl and Alt with a letter.
inline constexpr std::array<std::uint8_t, 26> LETTER_SCANS{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// The digit keys 1 to 9 and 0 of the top row have scan codes 2 to 11.
constexpr std::uint8_t digit_scan(int digit) { return static_cast<std::uint8_t>(digit == 0 ? 11 : digit + 1); }

// The key of that name (upper case), or nullptr.
constexpr const PcKey* find_pc_key(std::string_view name) {
  for (const PcKey& key : PC_KEYS) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// The key of that name; in a constant expression, a name not in the table does
// not compile.
constexpr PcKey pc_key(std::string_view name) {
  for (const PcKey& key : PC_KEYS) {
    if (key.name == name) return key;
  }
  throw std::invalid_argument("not a PC key name");
}

}  // namespace backend
