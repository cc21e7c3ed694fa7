// The window's key translation: what the program reads for each key a person
// presses, from SDL's key-down event and the text SDL reports after it. The
// characters and PC scan codes are those of a PC keyboard's BIOS.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/sdl_keys.h"
#include "pc_key_expectations.h"

namespace {

using backend::Event;
using keytest::Key;
using keytest::stroke;
using keytest::typed;

struct Press {
  const char* what;
  SDL_Scancode position;
  SDL_Keycode sym;
  Uint16 mod;
  const char* text;  // the text event SDL sends after the key goes down, if any
  std::optional<Key> expected;
};

// The keys the program receives for one key press.
std::vector<Key> translate(const Press& press) {
  SDL_Keysym keysym{};
  keysym.scancode = press.position;
  keysym.sym = press.sym;
  keysym.mod = press.mod;
  std::vector<Key> keys;
  const auto add = [&keys](const std::optional<Event>& event) {
    if (event) keys.push_back(keytest::key_of(*event));
  };
  add(backend::key_event(keysym));
  if (press.text != nullptr) add(backend::text_event(press.text, keysym));
  return keys;
}

constexpr Uint16 NONE = KMOD_NONE;
constexpr Uint16 NUM = KMOD_NUM;

const Press PRESSES[] = {
    // Letters and accented letters type text, with the scan code of the key's position.
    {"a", SDL_SCANCODE_A, SDLK_a, NONE, "a", typed("a", 30)},
    {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", typed("A", 30)},
    {"z", SDL_SCANCODE_Z, SDLK_z, NONE, "z", typed("z", 44)},
    {"a on a French keyboard (the Q position)", SDL_SCANCODE_Q, SDLK_a, NONE, "a", typed("a", 16)},
    {"é on a French keyboard (the 2 position)", SDL_SCANCODE_2, 0xE9, NONE, "é", typed("é", 3)},
    {"ç on a French keyboard (the 9 position)", SDL_SCANCODE_9, 0xE7, NONE, "ç", typed("ç", 10)},
    {"Shift+é gives 2 on a French keyboard", SDL_SCANCODE_2, 0xE9, KMOD_LSHIFT, "2", typed("2", 3)},
    {"AltGr+0 gives @ on a French keyboard", SDL_SCANCODE_0, 0xE0, KMOD_RALT, "@", typed("@", 11)},
    {"AltGr+e gives the euro sign (not in the code page)", SDL_SCANCODE_E, SDLK_e, KMOD_MODE, "€", typed("€", 18)},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, NONE, " ", typed(" ", 57)},
    // Ctrl+letter: the control character, its text swallowed.
    {"Ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, "a", stroke(1, 30)},
    {"Ctrl+c", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, nullptr, stroke(3, 46)},
    {"Ctrl+z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, nullptr, stroke(26, 44)},
    {"Ctrl+a on a French keyboard", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, nullptr, stroke(1, 16)},
    // The left Alt with a letter: the extended key of that position.
    {"Alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x", stroke(0, 45)},
    // Control keys.
    {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, NONE, nullptr, stroke(27, 1)},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, NONE, nullptr, stroke(13, 28)},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, NUM, nullptr, stroke(13, 28)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, NONE, nullptr, stroke(9, 15)},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, NONE, nullptr, stroke(8, 14)},
    // Every extended key: character 0 and its scan code, with or without modifiers.
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, NONE, nullptr, stroke(0, 71)},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, NONE, nullptr, stroke(0, 72)},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, NONE, nullptr, stroke(0, 73)},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, NONE, nullptr, stroke(0, 75)},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, nullptr, stroke(0, 77)},
    {"End", SDL_SCANCODE_END, SDLK_END, NONE, nullptr, stroke(0, 79)},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, NONE, nullptr, stroke(0, 80)},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, NONE, nullptr, stroke(0, 81)},
    {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, NONE, nullptr, stroke(0, 82)},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, NUM, nullptr, stroke(0, 83)},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, NONE, nullptr, stroke(0, 59)},
    {"F2", SDL_SCANCODE_F2, SDLK_F2, NONE, nullptr, stroke(0, 60)},
    {"F3", SDL_SCANCODE_F3, SDLK_F3, NONE, nullptr, stroke(0, 61)},
    {"F4", SDL_SCANCODE_F4, SDLK_F4, NONE, nullptr, stroke(0, 62)},
    {"F5", SDL_SCANCODE_F5, SDLK_F5, NONE, nullptr, stroke(0, 63)},
    {"F6", SDL_SCANCODE_F6, SDLK_F6, NONE, nullptr, stroke(0, 64)},
    {"F7", SDL_SCANCODE_F7, SDLK_F7, NONE, nullptr, stroke(0, 65)},
    {"F8", SDL_SCANCODE_F8, SDLK_F8, NONE, nullptr, stroke(0, 66)},
    {"F9", SDL_SCANCODE_F9, SDLK_F9, NONE, nullptr, stroke(0, 67)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, NONE, nullptr, stroke(0, 68)},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, NONE, nullptr, stroke(0, 133)},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, NONE, nullptr, stroke(0, 134)},
    // The keypad with NumLock on types digits (their text carries the keypad's scan codes) ...
    {"keypad 7, NumLock on", SDL_SCANCODE_KP_7, SDLK_KP_7, NUM, "7", typed("7", 71)},
    {"keypad 8, NumLock on", SDL_SCANCODE_KP_8, SDLK_KP_8, NUM, "8", typed("8", 72)},
    {"keypad 5, NumLock on", SDL_SCANCODE_KP_5, SDLK_KP_5, NUM, "5", typed("5", 76)},
    {"keypad 0, NumLock on", SDL_SCANCODE_KP_0, SDLK_KP_0, NUM, "0", typed("0", 82)},
    {"keypad point, NumLock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, NUM, ".", typed(".", 83)},
    // ... and is the cursor block with NumLock off, or with Shift.
    {"keypad 7, NumLock off", SDL_SCANCODE_KP_7, SDLK_KP_7, NONE, nullptr, stroke(0, 71)},
    {"keypad 8, NumLock off", SDL_SCANCODE_KP_8, SDLK_KP_8, NONE, nullptr, stroke(0, 72)},
    {"keypad 9, NumLock off", SDL_SCANCODE_KP_9, SDLK_KP_9, NONE, nullptr, stroke(0, 73)},
    {"keypad 4, NumLock off", SDL_SCANCODE_KP_4, SDLK_KP_4, NONE, nullptr, stroke(0, 75)},
    {"keypad 5, NumLock off", SDL_SCANCODE_KP_5, SDLK_KP_5, NONE, nullptr, std::nullopt},
    {"keypad 6, NumLock off", SDL_SCANCODE_KP_6, SDLK_KP_6, NONE, nullptr, stroke(0, 77)},
    {"keypad 1, NumLock off", SDL_SCANCODE_KP_1, SDLK_KP_1, NONE, nullptr, stroke(0, 79)},
    {"keypad 2, NumLock off", SDL_SCANCODE_KP_2, SDLK_KP_2, NONE, nullptr, stroke(0, 80)},
    {"keypad 3, NumLock off", SDL_SCANCODE_KP_3, SDLK_KP_3, NONE, nullptr, stroke(0, 81)},
    {"keypad 0, NumLock off", SDL_SCANCODE_KP_0, SDLK_KP_0, NONE, nullptr, stroke(0, 82)},
    {"keypad point, NumLock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, NONE, nullptr, stroke(0, 83)},
    {"Shift+keypad 8, NumLock on", SDL_SCANCODE_KP_8, SDLK_KP_8, NUM | KMOD_LSHIFT, nullptr, stroke(0, 72)},
    // The keypad's operators type text whatever NumLock says.
    {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, NONE, "+", typed("+", 78)},
    {"keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, NUM, "-", typed("-", 74)},
    {"keypad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, NONE, "*", typed("*", 55)},
    {"keypad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, NUM, "/", typed("/", 53)},
    // Keys that mean nothing by themselves.
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr, std::nullopt},
    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, NONE, nullptr, std::nullopt},
};

TEST(WindowKeys, EachPressGivesWhatAPcGives) {
  for (const Press& press : PRESSES) {
    std::vector<Key> expected;
    if (press.expected) expected.push_back(*press.expected);
    EXPECT_EQ(translate(press), expected) << press.what;
  }
}

}  // namespace
