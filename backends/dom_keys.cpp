// dom_keys.cpp - browser key events to PC keys (see dom_keys.h).
#include "backends/dom_keys.h"

#include <array>
#include <string>
#include <utility>

#include "backends/pc_keys.h"
#include "platform/cp437.h"

namespace backend {

namespace {

// The PC key each DOM key name stands for, whatever the modifiers.
constexpr std::array<std::pair<std::string_view, PcKey>, 26> NAMED_KEYS{{
    {"Escape", pc_key("ESC")},   {"Enter", pc_key("ENTER")},   {"Tab", pc_key("TAB")},
    {"Backspace", pc_key("BS")}, {"Insert", pc_key("INS")},    {"Delete", pc_key("DEL")},
    {"Home", pc_key("HOME")},    {"End", pc_key("END")},       {"PageUp", pc_key("PGUP")},
    {"PageDown", pc_key("PGDN")}, {"ArrowUp", pc_key("UP")},   {"ArrowDown", pc_key("DOWN")},
    {"ArrowLeft", pc_key("LEFT")}, {"ArrowRight", pc_key("RIGHT")}, {"F1", pc_key("F1")},
    {"F2", pc_key("F2")},        {"F3", pc_key("F3")},         {"F4", pc_key("F4")},
    {"F5", pc_key("F5")},        {"F6", pc_key("F6")},         {"F7", pc_key("F7")},
    {"F8", pc_key("F8")},        {"F9", pc_key("F9")},         {"F10", pc_key("F10")},
    {"F11", pc_key("F11")},      {"F12", pc_key("F12")},
}};

// The PC scan code of the key at this place (KeyboardEvent.code): the letters,
// the digits of the top row and the space bar; 0 for the others.
std::uint8_t position_scan(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return LETTER_SCANS[static_cast<std::size_t>(code[3] - 'A')];
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return digit_scan(code[5] - '0');
  if (code == "Space") return pc_key("SPACE").scan;
  return 0;
}

// The letter a to z (either case) that the key name is, or 0.
char letter(std::string_view key) {
  if (key.size() != 1) return 0;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return 0;
}

// True when the key name is one character that can be typed: a named key such
// as "Shift", "Dead" or "Unidentified" is longer, a control character is not typed.
bool one_character(std::string_view key) {
  if (key.empty()) return false;
  const cp437::Decoded decoded = cp437::decode_utf8(key, 0);
  return decoded.length == key.size() && decoded.code >= 0x20 && decoded.code != 0x7F;
}

}  // namespace

std::optional<Event> dom_key_event(const DomKey& key) {
  for (const auto& [name, pc] : NAMED_KEYS) {
    if (name == key.key) return Event::key(pc.ch, pc.scan);
  }
  if (!key.alt_graph) {
    if (const char c = letter(key.key); c != 0) {
      if (key.left_alt) return Event::key(0, position_scan(key.code));
      if (key.ctrl) return Event::key(static_cast<std::uint8_t>(c - 'a' + 1), position_scan(key.code));
    }
    if (key.ctrl || key.left_alt) return std::nullopt;  // a shortcut, not typing
  }
  if (!one_character(key.key)) return std::nullopt;
  Event event;
  event.kind = Event::Kind::text;
  event.scan = position_scan(key.code);
  event.text = std::string(key.key);
  return event;
}

}  // namespace backend
