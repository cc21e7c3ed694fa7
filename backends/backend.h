// backend.h - the contract every backend implements: the small set of calls
// through which the platform services show the screen, take keys, keep time
// and sound the speaker. (The public options that choose a backend are in
// platform/host.h.)
//
// Two backends exist, chosen at run time: an SDL2 window for people and a
// headless backend for tests and automation (no window, no audio, a virtual
// clock that only waiting moves). In the browser build (Emscripten), the web
// page (web.cpp) is the backend for people instead of the window. The next
// backend implements the same class and adds a factory below.
//
// Backends know nothing of the services above them: they receive plain frames
// of 32-bit pixels with the rectangle that changed, report plain events and
// keep plain microseconds. They draw nothing of their own: the pictures they
// show besides the screen (the window's icon, its help panel and the glyphs of
// its news label) come drawn, in their options. The services ask them nothing else: program time, pacing,
// key scripts, shots and Ctrl+C are the services' own business. Only the
// backends' sources know SDL and Emscripten.
//
// Three more headers belong to the contract, tables and code that both sides
// must share so that they agree: pc_keys.h (the PC's named keys, in which the
// key events and the services' key scripts are written), tone.h (the speaker's
// sound, which the window and the page play and the services' WAV writer
// records) and hotkeys.h (the window's hotkeys, which the window acts on and the
// services list in --help and on the help panel). The services include nothing
// else of backends/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"

namespace backend {

// A rectangle of pixels; empty when width or height is 0.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A screen to show: width x height pixels as 0xAARRGGBB, row by row.
struct Frame {
  const std::uint32_t* pixels;
  int width;
  int height;
  // The part that differs from the frame presented before; the whole frame
  // when there was none, or it had another size, or text mode came between.
  Rect changed;
};

// A picture a backend keeps (the window's icon, its help panel): 0xAARRGGBB,
// row by row; alpha 0 is transparent.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// How the window fits the screen's picture into its area: by the largest whole
// multiple of its size (integer), or as large as a 4:3 shape allows, sharply
// (aspect).
enum class Fit { integer, aspect };

// What happened at the backend since the last call.
struct Event {
  enum class Kind {
    keystroke,     // an extended or control key: ch and scan are set
    text,          // typed text: its characters in UTF-8 (scan: the key, or 0)
    close,         // the user asked to close the window
    save_screen,   // hotkey: save the screen as a picture
    save_svg,      // hotkey: save the screen as an SVG picture
    pause,         // hotkey: the program pauses (paused = true) or resumes
    fast,          // hotkey held (fast = true) or released: run time 8 times faster
  };
  Kind kind;
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  std::string text;
  bool fast = false;
  bool paused = false;

  // An event that carries nothing but its kind (close, save_screen).
  static Event of(Kind kind) {
    Event event;
    event.kind = kind;
    return event;
  }
  // A control or extended key: its character and scan code.
  static Event key(std::uint8_t ch, std::uint8_t scan) {
    Event event = of(Kind::keystroke);
    event.ch = ch;
    event.scan = scan;
    return event;
  }
  // The fast hotkey held (true) or released.
  static Event fast_held(bool held) {
    Event event = of(Kind::fast);
    event.fast = held;
    return event;
  }
  // The program pauses (true) or resumes.
  static Event pausing(bool paused) {
    Event event = of(Kind::pause);
    event.paused = paused;
    return event;
  }
};

// wait_until() returns after this much real waiting at the latest, so that the
// services notice Ctrl+C in the terminal; it may return sooner (callers loop).
// Its deadline may be any value: INT64_MAX waits as long as that, a deadline
// already reached (down to INT64_MIN) only polls.
inline constexpr std::int64_t LONGEST_WAIT_US = 50'000;

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the frame (it reads only frame.changed of it); called only when the
  // screen changed, at most refresh_rate() times a second.
  virtual void present(const Frame& frame) = 0;
  // Shows that graphics are closed (text mode): an empty screen.
  virtual void show_text_mode() = 0;
  // Microseconds of monotonic real time (window), or of virtual time that only wait_until moves (headless).
  virtual std::int64_t now_us() const = 0;
  // Appends the events to out, waiting (not busily) for the first one until now_us() reaches deadline_us.
  virtual void wait_until(std::int64_t deadline_us, std::vector<Event>& out) = 0;
  // Starts a square wave of hz hertz on the speaker; 0 stops it.
  virtual void tone(unsigned hz) = 0;
  // How many frames a second the display shows; 0 when it shows nothing (headless).
  virtual int refresh_rate() const = 0;
  // False when no event can ever arrive (headless): a wait for a key no script will press ends the program.
  virtual bool has_input() const = 0;
  // Shows a short message ("saved tortdemo-0003.png") to the person watching: the window puts it in its title
  // and on a label over the picture for two seconds.
  virtual void show_status(const std::string& text) = 0;
  // A file written for the person (Alt+V's picture, a program's own) lies at path: the page hands it to the
  // browser as a download; the window and headless leave it where it is.
  virtual void offer_file(const std::string& path) { (void)path; }
};

struct WindowOptions {
  std::string title;
  int scale = 0;  // 0: the largest that fits the desktop's usable area
  Fit fit = Fit::integer;
  bool fullscreen = false;
  bool mute = false;
  int volume = 50;  // 0..100
  // Accept SDL's invisible video drivers (offscreen, dummy) instead of throwing
  // host::NoDisplayError: for benchmarks of presenting.
  bool allow_invisible = false;
  Picture icon;        // the window's icon (none when empty)
  Picture help_panel;  // shown over the screen's picture by the help hotkey (none when empty)
  // The screen's 8 x 8 font for the news label over the picture: 256 glyphs in
  // code page 437 order, sixteen to a row (128 x 128), opaque where set. No
  // label when empty.
  Picture font;
  // Called instead of returning when the window's display went away (the X
  // server ended, or another program destroyed the window), after one line on
  // stderr; it must not return. Without it the program ends with exit code 1.
  std::function<void()> lost;
};

// Opens the SDL2 window (and the audio device unless muted; without one it warns
// once on stderr and stays silent). A scale too large for the desktop is lowered
// to the largest that fits, with one warning on stderr. Throws
// host::NoDisplayError when there is no real display, std::runtime_error when
// SDL cannot start. In the browser build, opens the web page's screen instead
// (its scale 0: the largest that fits).
std::unique_ptr<Backend> open_window(const WindowOptions& options);

// The headless backend: presents nothing, sounds nothing, has no input; waiting
// moves its virtual clock (starting at 0) to the deadline at once.
std::unique_ptr<Backend> open_headless();

}  // namespace backend
