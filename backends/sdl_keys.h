// sdl_keys.h - the window's keyboard: SDL's key and text events turned into the
// keys a PC gives, as pure functions.
//
// Printable characters come from SDL's text events, so that keyboard layouts,
// Shift, AltGr and accented letters work; they carry the scan code of the key
// that typed them, by its position. Control and extended keys (Escape, Enter,
// Tab, Backspace, the cursor block, F1 to F12) come from key presses, with the
// character and scan code of the PC key table (pc_keys.h). Ctrl+letter gives
// the control character 1 to 26, the left Alt with a letter the extended key of
// that position; their text is not typed. The keypad types digits with NumLock
// on (and Shift up), and is the cursor block with NumLock off. The window's own
// hotkeys (hotkeys.h) are caught before these functions.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "backends/backend.h"

namespace backend {

// A key went down: a keystroke for a control or extended key, nothing for a key
// that types text (its text event follows) or that means nothing to a PC.
std::optional<Event> key_event(const SDL_Keysym& key);

// Text typed by the key that went down last (typed_by): a text event with that
// key's scan code, or nothing when Ctrl or the left Alt was held.
std::optional<Event> text_event(std::string_view text, const SDL_Keysym& typed_by);

}  // namespace backend
