// dom_keys.h - the web page's keyboard: a browser's key events (a DOM
// KeyboardEvent's key and code) turned into the keys a PC gives, as pure
// functions, as the window does with SDL's (sdl_keys.h).
//
// Control and extended keys (Escape, Enter, Tab, Backspace, the cursor block,
// F1 to F12) come from the event's key name, with the character and scan code
// of the PC key table (pc_keys.h); the keypad gives them when the browser says
// so (NumLock off). A key whose name is one character types it, so keyboard
// layouts, Shift, AltGr and accented letters work; dead keys type only the
// letter they make. Ctrl with a letter gives the control character 1 to 26,
// the left Alt with a letter the extended key of that position. The page's
// own hotkeys (left Alt with Enter, S, P, F) are caught before these functions.
#pragma once

#include <optional>
#include <string_view>

#include "backends/backend.h"

namespace backend {

struct DomKey {
  std::string_view key;   // KeyboardEvent.key: "a", "é", "Enter", "ArrowUp", "Dead", ...
  std::string_view code;  // KeyboardEvent.code, the key's place: "KeyA", "Digit2", "Numpad7", ...
  bool ctrl = false;
  bool left_alt = false;   // only the left one: on many layouts the right one is AltGr
  bool alt_graph = false;  // AltGr is held: the key types its third character
};

// A key went down: a keystroke for a control or extended key, a text event for
// a key that types a character, nothing for a key that means nothing to a PC.
std::optional<Event> dom_key_event(const DomKey& key);

}  // namespace backend
