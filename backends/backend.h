// backend.h - the contract every backend implements: the small set of calls
// through which the platform services show the screen, take keys and sound the
// speaker. (The public options that choose a backend are platform/host.h.)
//
// Two backends exist, chosen at run time: an SDL2 window for people and a
// headless backend for tests and automation (no window, no audio, nothing to
// wait for). The next backend implements the same class and adds a factory below.
//
// Backends know nothing of the services above them: they receive plain frames
// of 32-bit pixels and report plain events. Only the backends' sources know SDL.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"

namespace backend {

// A screen to show: width x height pixels as 0xAARRGGBB, row by row.
struct Frame {
  const std::uint32_t* pixels;
  int width;
  int height;
};

// What happened at the backend since the last call.
struct Event {
  enum class Kind {
    keystroke,     // an extended or control key: ch and scan are set
    text,          // typed text: its characters in UTF-8 (scan: the key, or 0)
    close,         // the user asked to close the window
    save_screen,   // hotkey: save the screen as a picture
    toggle_pause,  // hotkey: pause or resume the program
    fast,          // hotkey held (fast = true) or released: run time 8 times faster
  };
  Kind kind;
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  std::string text;
  bool fast = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the frame. The services call it only when the screen changed, at most
  // once per display refresh.
  virtual void present(const Frame& frame) = 0;
  // Shows that graphics are closed (text mode): an empty screen.
  virtual void show_text_mode() = 0;
  // Appends the backend's events to out, waiting at most timeout for the first one
  // without busy waiting (zero only polls).
  virtual void wait_events(std::chrono::microseconds timeout, std::vector<Event>& out) = 0;
  // Starts a square wave of hz hertz on the speaker; 0 stops it.
  virtual void tone(unsigned hz) = 0;
  // True when time passes for real (a window); false when the services keep a
  // virtual clock (headless).
  virtual bool real_time() const = 0;
  // The display's refresh rate in hertz.
  virtual int refresh_rate() const = 0;
};

struct WindowOptions {
  std::string title;
  int scale = 0;  // 0: the largest of 1 and 2 that fits the desktop
  bool fullscreen = false;
  bool mute = false;
  int volume = 50;  // 0..100
  // Accept SDL's invisible video drivers (offscreen, dummy) instead of throwing
  // host::NoDisplayError: for benchmarks of presenting.
  bool allow_invisible = false;
};

// Opens the SDL2 window (and the audio device unless muted; without one it warns
// once on stderr and stays silent). Throws host::NoDisplayError when there is no
// real display, std::runtime_error when SDL cannot start.
std::unique_ptr<Backend> open_window(const WindowOptions& options);

// The headless backend: presents nothing, never waits, sounds nothing.
std::unique_ptr<Backend> open_headless();

}  // namespace backend
