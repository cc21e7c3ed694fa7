// sdl_hotkeys.h - the window's hotkeys (hotkeys.h) acted on: full screen,
// Alt+1..4, the fit, saving the screen as PNG or SVG, pause, the fast key held,
// the sound and the help panel, each with its news (sdl_news.h). None reaches
// the program.
//
// Pausing dims the picture, silences the speaker and says "pause"; the keys
// typed meanwhile are dropped by the window. The sound hotkeys say "no sound
// device" when there is none.
#pragma once

#include <SDL.h>

#include <vector>

#include "backends/backend.h"
#include "backends/sdl_news.h"
#include "backends/sdl_picture.h"
#include "backends/sdl_sizing.h"
#include "backends/sdl_speaker.h"

namespace backend {

class WindowHotkeys {
 public:
  // The window's parts the hotkeys act on; news goes to window.show_status.
  WindowHotkeys(Backend& window, WindowSizing& sizing, WindowPicture& picture, WindowNews& news, Speaker& speaker);

  // A key went down (not a modifier): true when it was a hotkey, which is
  // acted on, its events appended to out.
  bool key_down(const SDL_Keysym& key, bool repeat, std::vector<Event>& out);
  // A key went up: the fast hotkey ends with its key or with Alt.
  void key_up(SDL_Keycode key, std::vector<Event>& out);
  bool paused() const { return paused_; }

 private:
  void set_paused(bool paused, std::vector<Event>& out);
  // News of the sound hotkeys, unless there is nothing to hear them on.
  void sound_news(const std::string& text);

  Backend& window_;
  WindowSizing& sizing_;
  WindowPicture& picture_;
  WindowNews& news_;
  Speaker& speaker_;
  bool fast_ = false;
  bool paused_ = false;
};

}  // namespace backend
