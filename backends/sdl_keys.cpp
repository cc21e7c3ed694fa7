// sdl_keys.cpp - SDL key and text events to PC keys (see sdl_keys.h).
#include "backends/sdl_keys.h"

#include <array>
#include <string>
#include <utility>

#include "backends/pc_keys.h"

namespace backend {

namespace {

// The PC key each SDL key symbol stands for, whatever the modifiers.
constexpr std::array<std::pair<SDL_Keycode, PcKey>, 27> NAMED_KEYS{{
    {SDLK_ESCAPE, pc_key("ESC")},  {SDLK_RETURN, pc_key("ENTER")},    {SDLK_KP_ENTER, pc_key("ENTER")},
    {SDLK_TAB, pc_key("TAB")},     {SDLK_BACKSPACE, pc_key("BS")},    {SDLK_INSERT, pc_key("INS")},
    {SDLK_HOME, pc_key("HOME")},   {SDLK_PAGEUP, pc_key("PGUP")},     {SDLK_DELETE, pc_key("DEL")},
    {SDLK_END, pc_key("END")},     {SDLK_PAGEDOWN, pc_key("PGDN")},   {SDLK_UP, pc_key("UP")},
    {SDLK_LEFT, pc_key("LEFT")},   {SDLK_DOWN, pc_key("DOWN")},       {SDLK_RIGHT, pc_key("RIGHT")},
    {SDLK_F1, pc_key("F1")},       {SDLK_F2, pc_key("F2")},           {SDLK_F3, pc_key("F3")},
    {SDLK_F4, pc_key("F4")},       {SDLK_F5, pc_key("F5")},           {SDLK_F6, pc_key("F6")},
    {SDLK_F7, pc_key("F7")},       {SDLK_F8, pc_key("F8")},           {SDLK_F9, pc_key("F9")},
    {SDLK_F10, pc_key("F10")},     {SDLK_F11, pc_key("F11")},         {SDLK_F12, pc_key("F12")},
}};

// The keypad's cursor block, with NumLock off (the 5 in its middle gives nothing).
constexpr std::array<std::pair<SDL_Keycode, PcKey>, 10> KEYPAD_KEYS{{
    {SDLK_KP_7, pc_key("HOME")}, {SDLK_KP_8, pc_key("UP")},   {SDLK_KP_9, pc_key("PGUP")},
    {SDLK_KP_4, pc_key("LEFT")}, {SDLK_KP_6, pc_key("RIGHT")}, {SDLK_KP_1, pc_key("END")},
    {SDLK_KP_2, pc_key("DOWN")}, {SDLK_KP_3, pc_key("PGDN")}, {SDLK_KP_0, pc_key("INS")},
    {SDLK_KP_PERIOD, pc_key("DEL")},
}};

// PC scan codes by key position (SDL scancode) on the keypad and the space bar.
constexpr std::array<std::pair<SDL_Scancode, std::uint8_t>, 16> KEYPAD_SCANS{{
    {SDL_SCANCODE_KP_7, 71},      {SDL_SCANCODE_KP_8, 72},      {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},  {SDL_SCANCODE_KP_4, 75},      {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},      {SDL_SCANCODE_KP_PLUS, 78},   {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},      {SDL_SCANCODE_KP_3, 81},      {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_KP_DIVIDE, 53}, {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_SPACE, 57},
}};

// The PC scan code of the key at this position, 0 for a key without one here.
std::uint8_t position_scan(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return LETTER_SCANS[code - SDL_SCANCODE_A];
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return static_cast<std::uint8_t>(2 + code - SDL_SCANCODE_1);
  for (const auto& [position, scan] : KEYPAD_SCANS) {
    if (position == code) return scan;
  }
  return 0;
}

std::optional<PcKey> find(SDL_Keycode sym, const auto& table) {
  for (const auto& [key_sym, key] : table) {
    if (key_sym == sym) return key;
  }
  return std::nullopt;
}

// Only the left Alt: on many layouts the right one is AltGr, which types text.
bool alt_held(const SDL_Keysym& key) { return (key.mod & KMOD_LALT) != 0; }
bool ctrl_held(const SDL_Keysym& key) { return (key.mod & KMOD_CTRL) != 0; }

}  // namespace

std::optional<Event> key_event(const SDL_Keysym& key) {
  std::optional<PcKey> named = find(key.sym, NAMED_KEYS);
  const bool digits = (key.mod & KMOD_NUM) != 0 && (key.mod & KMOD_SHIFT) == 0;
  if (!named && !digits) named = find(key.sym, KEYPAD_KEYS);
  if (named) return Event::key(named->ch, named->scan);
  const bool letter = key.sym >= SDLK_a && key.sym <= SDLK_z;
  if (letter && alt_held(key)) return Event::key(0, position_scan(key.scancode));
  if (letter && ctrl_held(key)) {
    return Event::key(static_cast<std::uint8_t>(key.sym - SDLK_a + 1), position_scan(key.scancode));
  }
  return std::nullopt;
}

std::optional<Event> text_event(std::string_view text, const SDL_Keysym& typed_by) {
  if (alt_held(typed_by) || ctrl_held(typed_by)) return std::nullopt;  // the key gave its own keystroke
  Event event;
  event.kind = Event::Kind::text;
  event.scan = position_scan(typed_by.scancode);
  event.text = std::string(text);
  return event;
}

}  // namespace backend
