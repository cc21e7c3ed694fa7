// The web page's key translation: what the program reads for each key a person
// presses, from the browser's key event (its key name, its place and the
// modifiers). The characters and PC scan codes are those of a PC keyboard's
// BIOS, as for the window.
#include <gtest/gtest.h>

#include <optional>

#include "backends/dom_keys.h"
#include "pc_key_expectations.h"

namespace {

using backend::DomKey;
using keytest::Key;
using keytest::stroke;
using keytest::typed;

enum Modifiers { NONE = 0, CTRL = 1, LEFT_ALT = 2, ALT_GRAPH = 4 };

struct Press {
  const char* what;
  const char* key;   // KeyboardEvent.key
  const char* code;  // KeyboardEvent.code
  int modifiers;
  std::optional<Key> expected;
};

std::optional<Key> translate(const Press& press) {
  const DomKey key{press.key, press.code, (press.modifiers & CTRL) != 0, (press.modifiers & LEFT_ALT) != 0,
                   (press.modifiers & ALT_GRAPH) != 0};
  const std::optional<backend::Event> event = backend::dom_key_event(key);
  if (!event) return std::nullopt;
  return keytest::key_of(*event);
}

const Press PRESSES[] = {
    // Characters type text, with the scan code of the key's place.
    {"a", "a", "KeyA", NONE, typed("a", 30)},
    {"Shift+a", "A", "KeyA", NONE, typed("A", 30)},
    {"z", "z", "KeyZ", NONE, typed("z", 44)},
    {"a on a French keyboard (the Q place)", "a", "KeyQ", NONE, typed("a", 16)},
    {"é on a French keyboard (the 2 place)", "é", "Digit2", NONE, typed("é", 3)},
    {"ç on a French keyboard (the 9 place)", "ç", "Digit9", NONE, typed("ç", 10)},
    {"Shift+é gives 2 on a French keyboard", "2", "Digit2", NONE, typed("2", 3)},
    {"à on a French keyboard (the 0 place)", "à", "Digit0", NONE, typed("à", 11)},
    {"ù on a French keyboard", "ù", "Quote", NONE, typed("ù", 0)},
    {"ê after the dead circumflex", "ê", "KeyE", NONE, typed("ê", 18)},
    {"the dead circumflex itself", "Dead", "BracketLeft", NONE, std::nullopt},
    {"AltGr+0 gives @ on a French keyboard", "@", "Digit0", ALT_GRAPH, typed("@", 11)},
    {"AltGr as Ctrl+Alt (Windows) still types", "@", "Digit0", CTRL | ALT_GRAPH, typed("@", 11)},
    {"AltGr+e gives the euro sign (not in the code page)", "€", "KeyE", ALT_GRAPH, typed("€", 18)},
    {"space", " ", "Space", NONE, typed(" ", 57)},
    {"keypad 7, NumLock on", "7", "Numpad7", NONE, typed("7", 0)},
    {"keypad +", "+", "NumpadAdd", NONE, typed("+", 0)},
    // Ctrl+letter: the control character.
    {"Ctrl+a", "a", "KeyA", CTRL, stroke(1, 30)},
    {"Ctrl+Shift+c", "C", "KeyC", CTRL, stroke(3, 46)},
    {"Ctrl+z", "z", "KeyZ", CTRL, stroke(26, 44)},
    {"Ctrl+a on a French keyboard", "a", "KeyQ", CTRL, stroke(1, 16)},
    {"Ctrl+1 is a shortcut, not typing", "1", "Digit1", CTRL, std::nullopt},
    // The left Alt with a letter: the extended key of that place.
    {"Alt+x", "x", "KeyX", LEFT_ALT, stroke(0, 45)},
    {"Alt+é is a shortcut, not typing", "é", "Digit2", LEFT_ALT, std::nullopt},
    // Control keys.
    {"Escape", "Escape", "Escape", NONE, stroke(27, 1)},
    {"Enter", "Enter", "Enter", NONE, stroke(13, 28)},
    {"keypad Enter", "Enter", "NumpadEnter", NONE, stroke(13, 28)},
    {"Tab", "Tab", "Tab", NONE, stroke(9, 15)},
    {"Backspace", "Backspace", "Backspace", NONE, stroke(8, 14)},
    // Every extended key: character 0 and its scan code, with or without modifiers.
    {"Home", "Home", "Home", NONE, stroke(0, 71)},
    {"Up", "ArrowUp", "ArrowUp", NONE, stroke(0, 72)},
    {"PgUp", "PageUp", "PageUp", NONE, stroke(0, 73)},
    {"Left", "ArrowLeft", "ArrowLeft", NONE, stroke(0, 75)},
    {"Right", "ArrowRight", "ArrowRight", NONE, stroke(0, 77)},
    {"End", "End", "End", NONE, stroke(0, 79)},
    {"Down", "ArrowDown", "ArrowDown", CTRL, stroke(0, 80)},
    {"PgDn", "PageDown", "PageDown", NONE, stroke(0, 81)},
    {"Ins", "Insert", "Insert", NONE, stroke(0, 82)},
    {"Del", "Delete", "Delete", NONE, stroke(0, 83)},
    {"F1", "F1", "F1", NONE, stroke(0, 59)},
    {"F2", "F2", "F2", NONE, stroke(0, 60)},
    {"F3", "F3", "F3", NONE, stroke(0, 61)},
    {"F4", "F4", "F4", NONE, stroke(0, 62)},
    {"F5", "F5", "F5", NONE, stroke(0, 63)},
    {"F6", "F6", "F6", NONE, stroke(0, 64)},
    {"F7", "F7", "F7", NONE, stroke(0, 65)},
    {"F8", "F8", "F8", NONE, stroke(0, 66)},
    {"F9", "F9", "F9", NONE, stroke(0, 67)},
    {"F10", "F10", "F10", NONE, stroke(0, 68)},
    {"F11", "F11", "F11", NONE, stroke(0, 133)},
    {"F12", "F12", "F12", LEFT_ALT, stroke(0, 134)},
    // The keypad with NumLock off: the browser names the cursor block.
    {"keypad 7, NumLock off", "Home", "Numpad7", NONE, stroke(0, 71)},
    {"keypad 2, NumLock off", "ArrowDown", "Numpad2", NONE, stroke(0, 80)},
    {"keypad point, NumLock off", "Delete", "NumpadDecimal", NONE, stroke(0, 83)},
    {"keypad 5, NumLock off", "Clear", "Numpad5", NONE, std::nullopt},
    // Keys that mean nothing by themselves.
    {"Shift alone", "Shift", "ShiftLeft", NONE, std::nullopt},
    {"Caps Lock", "CapsLock", "CapsLock", NONE, std::nullopt},
    {"an unknown key", "Unidentified", "", NONE, std::nullopt},
    {"no key name", "", "", NONE, std::nullopt},
    {"F13, which a PC has not", "F13", "F13", NONE, std::nullopt},
};

TEST(PageKeys, EachPressGivesWhatAPcGives) {
  for (const Press& press : PRESSES) EXPECT_EQ(translate(press), press.expected) << press.what;
}

}  // namespace
