// web.cpp - the backend for people in a web browser: the program compiled with
// Emscripten runs in the page web_page.html, which holds the canvas, the bar,
// the keyboard queue and the Web Audio speaker. This file is the C++ half of
// that pair; the page's half is the object `Module.page` that the page hands
// to the program (its calls are named below, one line each).
//
// Waiting suspends the program (Asyncify) and gives the browser back its event
// loop: a wait with time left ends at the deadline or at the first key, a wait
// whose deadline has passed returns the keys already queued and, if a frame was
// presented since, yields once so that the browser shows it (keys queued during
// that yield are taken by the next wait). A program that draws without waiting
// thus still shows its frames as they come, and a wait that only polls costs no
// trip through the browser.
//
// Keys arrive as the browser names them and become PC keys in dom_keys.h. The
// page's hotkeys (left Alt with Enter, S, V, P, F), its bar and its touch keys
// are the page's own; pause, fast and the SVG picture reach the services as the
// window's hotkeys do, and the picture the services write comes back to the page
// as a file offered (offer_file), which the browser downloads. News (show_status) shows over the picture, apart from the canvas. Time
// is real (performance.now). The programs' state folder (XDG's) lives in the
// page's local storage: the page puts its files back before the program reads
// them and keeps what the program writes there. In the browser build, this
// file's open_window() is the backend for people.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "backends/dom_keys.h"
#include "backends/tone.h"

namespace {

// What the page queued, as page_take_event() returns it; the page's script
// uses the same numbers.
enum PageEvent : int { none = -1, key = 0, toggle_pause = 1, fast_on = 2, fast_off = 3, save_svg = 4 };
// The modifier bits of a key event.
constexpr int CTRL = 1 << 4, LEFT_ALT = 1 << 5, ALT_GRAPH = 1 << 6;
constexpr int NAME_SIZE = 64;

}  // namespace

// The page's calls. Opens the page for a program: its title and icon (4 bytes a
// pixel: red, green, blue, alpha), a fixed scale (0: the largest that fits),
// full screen at the first gesture, the speaker's state and softened wave.
EM_JS(void, page_open, (const char* title, const std::uint8_t* icon, int icon_width, int icon_height, int scale,
                        int fullscreen, int mute, double level, double cutoff_hz), {
  const pixels = new Uint8ClampedArray(HEAPU8.subarray(icon, icon + icon_width * icon_height * 4));
  Module.page.open({title : UTF8ToString(title), icon : pixels, iconWidth : icon_width, iconHeight : icon_height,
                    scale : scale, fullscreen : !!fullscreen, mute : !!mute, level : level, cutoffHz : cutoff_hz});
});
// Shows width x height pixels, 4 bytes each (red, green, blue, alpha), on the canvas.
EM_JS(void, page_present, (const std::uint8_t* rgba, int width, int height), {
  Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});
// Blanks the canvas: graphics are closed.
EM_JS(void, page_show_text_mode, (), { Module.page.showTextMode(); });
// Sounds hz hertz on the speaker (0: silence).
EM_JS(void, page_tone, (unsigned hz), { Module.page.tone(hz); });
// Shows news over the picture and in the page's title for two seconds.
EM_JS(void, page_status, (const char* text), { Module.page.status(UTF8ToString(text)); });
// Hands the file at path (in the program's memory) to the browser, which downloads it under its name.
EM_JS(void, page_offer_file, (const char* path), {
  const name = UTF8ToString(path);
  Module.page.offer(name.split('/').pop(), FS.readFile(name));
});
// Takes the oldest queued event: its kind, and for a key its name and place
// (KeyboardEvent key and code) and modifier bits; PageEvent::none when none waits.
EM_JS(int, page_take_event, (char* name, char* place, int size), {
  const event = Module.page.takeEvent();
  if (!event) return -1;
  if (event.kind != 0) return event.kind;
  stringToUTF8(event.key, name, size);
  stringToUTF8(event.code, place, size);
  return (event.ctrl ? 16 : 0) | (event.leftAlt ? 32 : 0) | (event.altGraph ? 64 : 0);
});
// Returns after ms milliseconds or at the next queued event, whichever comes
// first; 0 only lets the browser run its pending tasks and show the canvas.
// for_event: the program has no deadline, only an event will let it go on
// (a key at a read). While the program is suspended the page may ask how much
// of the Asyncify stack (ASYNCIFY_STACK_SIZE) it holds: the program's calls
// that are waiting are saved there, so a deep recursion that waits must fit
// into it. Asyncify's data starts with the stack's current end and its limit;
// the stack follows these and a third word, 12 bytes on.
EM_ASYNC_JS(void, page_wait, (double ms, int for_event), {
  await Module.page.wait(ms, !!for_event, () => {
    const data = Asyncify.currData;
    return {used : HEAP32[data >> 2] - (data + 12), size : HEAP32[(data + 4) >> 2] - (data + 12)};
  });
});
// Hands the page the program's file system and its state folder, which the
// page fills from its local storage and keeps there (a page without that
// keeping leaves it alone).
EM_JS(void, page_keep_folder, (const char* folder), {
  if (Module.page.keepFolder) Module.page.keepFolder(UTF8ToString(folder), FS);
});
// Emscripten (3.1.6) ends the program when main() returns before its first
// wait, not when it returns after waiting: Asyncify then hands main()'s value
// to its "when done" promise, which this makes end the program as exit() does.
// An exit() called after waiting rejects that promise with its ExitStatus,
// which has told the page already.
EM_JS(void, page_end_when_main_returns, (), {
  Asyncify.whenDone().then(
      (code) => {
        try {
          exit(code);
        } catch (thrown) {
          if (!(thrown instanceof ExitStatus)) throw thrown;
        }
      },
      (thrown) => {
        if (!(thrown instanceof ExitStatus)) throw thrown;
      });
});

namespace backend {

namespace {

// 0xAARRGGBB pixels into bytes as the canvas takes them: red, green, blue, alpha (or opaque).
void to_rgba(const std::uint32_t* pixels, std::size_t count, bool keep_alpha, std::vector<std::uint8_t>& bytes) {
  bytes.resize(count * 4);
  std::uint8_t* out = bytes.data();
  for (std::size_t i = 0; i < count; ++i, out += 4) {
    const std::uint32_t pixel = pixels[i];
    out[0] = static_cast<std::uint8_t>(pixel >> 16);
    out[1] = static_cast<std::uint8_t>(pixel >> 8);
    out[2] = static_cast<std::uint8_t>(pixel);
    out[3] = keep_alpha ? static_cast<std::uint8_t>(pixel >> 24) : 0xFF;
  }
}

// Where programs keep their state: $XDG_STATE_HOME, or ~/.local/state.
std::string state_folder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') return state;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home == '/' ? home : "/home/web_user") + "/.local/state";
}

class Page final : public Backend {
 public:
  explicit Page(const WindowOptions& options) : opened_ms_(emscripten_get_now()) {
    const double level = SquareWave::PEAK * std::clamp(options.volume, 0, 100) / 100.0;
    std::vector<std::uint8_t> icon;
    to_rgba(options.icon.pixels.data(), options.icon.pixels.size(), true, icon);
    page_open(options.title.c_str(), icon.data(), options.icon.width, options.icon.height, options.scale,
              options.fullscreen, options.mute, level, SquareWave::CUTOFF_HZ);
    page_end_when_main_returns();
    page_keep_folder(state_folder().c_str());
  }

  void present(const Frame& frame) override {
    to_rgba(frame.pixels, static_cast<std::size_t>(frame.width) * frame.height, false, rgba_);
    page_present(rgba_.data(), frame.width, frame.height);
    presented_ = true;
  }

  void show_text_mode() override {
    page_show_text_mode();
    presented_ = true;
  }

  std::int64_t now_us() const override { return std::llround((emscripten_get_now() - opened_ms_) * 1000.0); }

  void wait_until(std::int64_t deadline_us, std::vector<Event>& out) override {
    const std::size_t before = out.size();
    take_events(out);
    const std::int64_t now = now_us();
    // A deadline long past only polls (and must not overflow).
    const std::int64_t left = deadline_us <= now ? 0 : std::min(deadline_us - now, LONGEST_WAIT_US);
    if (out.size() == before && left > 0) {
      page_wait(static_cast<double>(left) / 1000.0, deadline_us == std::numeric_limits<std::int64_t>::max());
      presented_ = false;
      take_events(out);
    } else if (presented_) {
      page_wait(0, false);
      presented_ = false;
    }
  }

  void tone(unsigned hz) override { page_tone(hz); }
  int refresh_rate() const override { return 60; }
  bool has_input() const override { return true; }
  void show_status(const std::string& text) override { page_status(text.c_str()); }
  void offer_file(const std::string& path) override { page_offer_file(path.c_str()); }

 private:
  void take_events(std::vector<Event>& out) {
    char name[NAME_SIZE];
    char place[NAME_SIZE];
    for (;;) {
      const int taken = page_take_event(name, place, NAME_SIZE);
      switch (taken) {
        case PageEvent::none:
          return;
        case PageEvent::toggle_pause:
          paused_ = !paused_;
          out.push_back(Event::pausing(paused_));
          break;
        case PageEvent::fast_on:
        case PageEvent::fast_off:
          out.push_back(Event::fast_held(taken == PageEvent::fast_on));
          break;
        case PageEvent::save_svg:
          out.push_back(Event::of(Event::Kind::save_svg));
          break;
        default:  // a key, with its modifier bits
          const DomKey key{name, place, (taken & CTRL) != 0, (taken & LEFT_ALT) != 0, (taken & ALT_GRAPH) != 0};
          if (std::optional<Event> event = dom_key_event(key)) out.push_back(std::move(*event));
          break;
      }
    }
  }

  const double opened_ms_;
  std::vector<std::uint8_t> rgba_;  // the frame as the canvas takes it
  bool paused_ = false;
  bool presented_ = false;          // a frame is waiting for the browser to show it
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<Page>(options); }

}  // namespace backend
