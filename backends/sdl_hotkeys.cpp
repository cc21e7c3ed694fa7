// sdl_hotkeys.cpp - the window's hotkeys acted on (see sdl_hotkeys.h).
#include "backends/sdl_hotkeys.h"

#include <string>

namespace backend {

namespace {

// Turns key presses into actions on the window's parts. key_down picks the hotkey, changes the
// sizing, picture or speaker directly, and appends an Event to out for what its caller must carry
// out, such as saving the screen. The result says whether the key is used up, so a repeat of a
// hotkey returns true even where it does nothing more. fast_ and paused_ last between calls, and
// key_up must see the releases, or the fast state stays on.
constexpr int VOLUME_STEP = 10;

std::string volume_text(const Speaker& speaker) {
  return "volume " + std::to_string(speaker.volume()) + (speaker.muted() ? " (sound off)" : "");
}

}  // namespace

WindowHotkeys::WindowHotkeys(Backend& window, WindowSizing& sizing, WindowPicture& picture, WindowNews& news,
                             Speaker& speaker)
    : window_(window), sizing_(sizing), picture_(picture), news_(news), speaker_(speaker) {}

bool WindowHotkeys::key_down(const SDL_Keysym& key, bool repeat, std::vector<Event>& out) {
  if (key.sym == SDLK_F11) {
    if (!repeat) sizing_.toggle_full_screen();
    return true;
  }
  // Only the left Alt: on many layouts the right one is AltGr, which types text.
  if ((key.mod & KMOD_LALT) == 0) return false;
  // Alt+1..4 by position: on some layouts the digits need Shift.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_4) {
    if (!repeat) {
      // SDL numbers the top-row digits in order, so the 3 key gives 3. When set_scale answers 2 to
      // that, the status reads "scale 2 (the largest that fits)".
      const int wanted = key.scancode - SDL_SCANCODE_1 + 1;
      const int scale = sizing_.set_scale(wanted, picture_.size());
      window_.show_status("scale " + std::to_string(scale) + (scale < wanted ? " (the largest that fits)" : ""));
    }
    return true;
  }
  switch (key.sym) {
    case SDLK_RETURN:
      if (!repeat) sizing_.toggle_full_screen();
      return true;
    case SDLK_a:
      if (!repeat) {
        picture_.set_fit(picture_.fit() == Fit::integer ? Fit::aspect : Fit::integer);
        window_.show_status(picture_.fit() == Fit::integer ? "fit integer" : "fit aspect");
      }
      return true;
    case SDLK_s:
      if (!repeat) out.push_back(Event::of(Event::Kind::save_screen));
      return true;
    case SDLK_v:
      if (!repeat) out.push_back(Event::of(Event::Kind::save_svg));
      return true;
    case SDLK_p:
      if (!repeat) set_paused(!paused_, out);
      return true;
    case SDLK_f:
      // Guarded by fast_ instead of repeat: a held key sends one fast_held(true) until key_up ends
      // it.
      if (!fast_) {
        fast_ = true;
        out.push_back(Event::fast_held(true));
      }
      return true;
    case SDLK_m:
      if (!repeat) {
        speaker_.set_muted(!speaker_.muted());
        sound_news(speaker_.muted() ? "sound off" : "sound on, " + volume_text(speaker_));
      }
      return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      // Repeats count here, so holding the key goes on changing the volume. The news reads the
      // volume back from the speaker after the change.
      speaker_.set_volume(speaker_.volume() - VOLUME_STEP);
      sound_news(volume_text(speaker_));
      return true;
    case SDLK_PLUS:
    // Where + needs Shift, as on a US layout, the key's symbol is =.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      speaker_.set_volume(speaker_.volume() + VOLUME_STEP);
      sound_news(volume_text(speaker_));
      return true;
    case SDLK_h:
      if (!repeat) picture_.show_help(true);
      return true;
    default:
      return false;
  }
}

void WindowHotkeys::key_up(SDL_Keycode key, std::vector<Event>& out) {
  // Either release ends the fast state; the second one finds fast_ false and sends nothing.
  if (!fast_ || (key != SDLK_f && key != SDLK_LALT)) return;
  fast_ = false;
  out.push_back(Event::fast_held(false));
}

void WindowHotkeys::set_paused(bool paused, std::vector<Event>& out) {
  paused_ = paused;
  picture_.set_dimmed(paused);
  speaker_.set_paused(paused);
  news_.set_paused(paused);
  out.push_back(Event::pausing(paused));
}

void WindowHotkeys::sound_news(const std::string& text) {
  window_.show_status(speaker_.has_device() ? text : "no sound device");
}

}  // namespace backend
