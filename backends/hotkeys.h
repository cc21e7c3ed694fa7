// hotkeys.h - the window's hotkeys as a person reads them: one table for the
// usage text and the window's help panel. The window acts on them; none reaches
// the program. Part of the backend contract (backend.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace backend {

struct HotkeyHelp {
  std::string_view keys;
  std::string_view action;
};

inline constexpr std::array<HotkeyHelp, 10> HOTKEYS{{
    {"Alt+Enter, F11", "full screen on or off"},
    {"Alt+1 .. Alt+4", "window 1 to 4 times the screen's size"},
    {"Alt+A", "fit by whole multiples, or as large as 4:3 allows"},
    {"Alt+P", "pause or resume (keys typed meanwhile are dropped)"},
    {"Alt+F (held)", "delays and drawing 8 times faster"},
    {"Alt+S", "save the screen as a PNG in the current folder"},
    {"Alt+V", "save the screen as an SVG in the current folder"},
    {"Alt+M", "sound off or on"},
    {"Alt+- / Alt++", "volume down or up by 10"},
    {"Alt+H", "these hotkeys over the picture, until the next key"},
}};

// One hotkey as a line of text: the keys, then the action lined up after them.
inline std::string hotkey_line(const HotkeyHelp& hotkey) {
  constexpr std::size_t KEYS_WIDTH = 16;
  std::string line(hotkey.keys);
  line.resize(KEYS_WIDTH, ' ');
  return line + std::string(hotkey.action);
}

}  // namespace backend
