// sdl_window.cpp - the backend for people: an SDL2 window and audio device,
// and the window's hotkeys.
//
// The window's parts are apart: its size and full screen (sdl_sizing.h), its
// picture (sdl_picture.h), what it tells the person watching and its pointer
// (sdl_news.h), the PC's keys (sdl_keys.h), the hotkeys (sdl_hotkeys.h), the
// speaker (sdl_speaker.h) and the loss of its display (sdl_display_loss.h).
// This file makes them one backend: it waits for SDL's events and hands them
// to the parts.
//
// The hotkeys (hotkeys.h: the left Alt with Enter, 1 to 4, A, P, F, S, M, -
// and +, H, and F11) never reach the program. F11 is the key people press for
// full screen, so a program cannot read it in the window (a key script can
// still type it). While paused, or while the help panel is up, keys do not
// reach the program either: paused ones are dropped, and the key that closes
// the panel does nothing else.
//
// No renderer: the picture is drawn into the window's own framebuffer, which
// loads no GPU driver and keeps the process small (a software OpenGL alone
// weighs more than the whole program). SDL itself is loaded when the window
// opens (sdl_library.h). SDL's own signal handlers are off: the services handle
// Ctrl+C in the terminal.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "backends/backend.h"
#include "backends/quiet_stderr.h"
#include "backends/sdl_display_loss.h"
#include "backends/sdl_hotkeys.h"
#include "backends/sdl_keys.h"
#include "backends/sdl_library.h"
#include "backends/sdl_news.h"
#include "backends/sdl_picture.h"
#include "backends/sdl_sizing.h"
#include "backends/sdl_speaker.h"
#include "backends/window_geometry.h"

namespace backend {

namespace {

constexpr Size VGA_SCREEN{640, 480};

// The error a window without a display ends with; the program tells it as it is.
host::NoDisplayError no_display(const std::string& reason) {
  return host::NoDisplayError("no display found: use --headless (" + reason + ")");
}

bool invisible_driver(const char* name) {
  return name == nullptr || std::string_view(name) == "offscreen" || std::string_view(name) == "dummy";
}

bool modifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LALT: case SDLK_RALT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

// SDL, started for the window's video and stopped with it, unless the display was lost.
class SdlVideo {
 public:
  explicit SdlVideo(bool allow_invisible) {
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl().SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    sdl().SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "1", SDL_HINT_DEFAULT);
    {
      const QuietStderr quiet;
      if (sdl().Init(SDL_INIT_VIDEO) != 0) throw no_display(sdl().GetError());
    }
    invisible_ = invisible_driver(sdl().GetCurrentVideoDriver());
    if (invisible_ && !allow_invisible) {
      sdl().Quit();
      throw no_display("only an invisible video driver is available");
    }
  }
  ~SdlVideo() {
    if (!lost_) sdl().Quit();
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  bool invisible() const { return invisible_; }
  // The display is gone: nothing may touch it any more.
  void lost() { lost_ = true; }
  bool is_lost() const { return lost_; }

 private:
  bool invisible_ = false;
  bool lost_ = false;
};

class Window final : public Backend {
 public:
  explicit Window(const WindowOptions& options)
      : video_(options.allow_invisible),
        opening_scale_(WindowSizing::opening_scale(VGA_SCREEN, options.scale, video_.invisible())),
        window_(create_window(options, opening_scale_)),
        sizing_(window_.get(), VGA_SCREEN, opening_scale_, video_.invisible()),
        picture_(window_.get(), options.fit, options.help_panel, options.font),
        news_(window_.get(), options.title, picture_),
        pointer_(window_.get(), picture_, now_us()) {
    set_icon(options.icon);
    watch_display(window_.get(), [this, lost = options.lost](const char* what) {
      video_.lost();
      std::fprintf(stderr, "%s: the program ends\n", what);
      if (lost) lost();
      std::exit(EXIT_FAILURE);
    });
    sdl().ShowWindow(window_.get());
    sizing_.fit_desktop(VGA_SCREEN);
    if (options.scale > sizing_.scale()) {
      const Size desktop = sizing_.desktop();
      std::fprintf(stderr, "--scale %d does not fit the desktop (%d x %d): the window opens at scale %d\n",
                   options.scale, desktop.width, desktop.height, sizing_.scale());
    }
    SDL_DisplayMode mode;
    if (sdl().GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refresh_ = mode.refresh_rate;
    sdl().StartTextInput();
    speaker_ = std::make_unique<Speaker>(options.mute, options.volume);
    hotkeys_ = std::make_unique<WindowHotkeys>(*this, sizing_, picture_, news_, *speaker_);
    show_text_mode();
  }

  ~Window() override {
    hotkeys_.reset();
    speaker_.reset();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void present(const Frame& frame) override { picture_.frame(frame); }
  void show_text_mode() override { picture_.text_mode(); }

  std::int64_t now_us() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - opened_).count();
  }

  // Waits for events in SDL until shortly before the deadline (or the next
  // change of the news, the pointer or the speaker), then sleeps the rest
  // precisely: SDL counts its timeout in whole milliseconds.
  void wait_until(std::int64_t deadline_us, std::vector<Event>& out) override {
    const std::int64_t now = now_us();
    const std::int64_t until =
        deadline_us <= now ? now : std::min({deadline_us, now + LONGEST_WAIT_US, next_change_us()});
    SDL_Event event;
    bool have = sdl().PollEvent(&event) != 0;
    std::int64_t left = until - now_us();
    if (!have && left > FINE_SLEEP_US) {
      have = sdl().WaitEventTimeout(&event, static_cast<int>((left - FINE_SLEEP_US / 2) / 1000)) != 0;
      left = until - now_us();
    }
    if (!have && left > 0 && left <= FINE_SLEEP_US) std::this_thread::sleep_for(std::chrono::microseconds(left));
    while (have) {
      translate(event, out);
      have = sdl().PollEvent(&event) != 0;
    }
    news_.update(now_us());
    pointer_.update(now_us(), sizing_.full_screen());
    speaker_->check_idle();
  }

  void tone(unsigned hz) override { speaker_->tone(hz); }
  int refresh_rate() const override { return refresh_; }
  bool has_input() const override { return true; }
  void show_status(const std::string& text) override { news_.show(text, now_us()); }

 private:
  using Steady = std::chrono::steady_clock;
  // Below this, a wait sleeps precisely instead of waiting in SDL.
  static constexpr std::int64_t FINE_SLEEP_US = 2000;

  // The SDL window, destroyed with the backend unless its display was lost.
  struct WindowCloser {
    const SdlVideo* video;
    void operator()(SDL_Window* window) const {
      if (!video->is_lost()) sdl().DestroyWindow(window);
    }
  };
  using WindowHandle = std::unique_ptr<SDL_Window, WindowCloser>;

  WindowHandle create_window(const WindowOptions& options, int scale) const {
    const Size size = window_size(VGA_SCREEN, scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            size.width, size.height, flags);
    if (window == nullptr) throw std::runtime_error(std::string("cannot open the window: ") + sdl().GetError());
    sdl().SetWindowMinimumSize(window, MINIMUM_WINDOW.width, MINIMUM_WINDOW.height);
    return WindowHandle(window, WindowCloser{&video_});
  }

  void set_icon(const Picture& icon) {
    if (icon.pixels.empty()) return;
    SDL_Surface* surface = sdl().CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    sdl().SetWindowIcon(window_.get(), surface);
    sdl().FreeSurface(surface);
  }

  // Backend time of the next change of the news, the pointer or the speaker.
  std::int64_t next_change_us() const {
    const Steady::time_point idle = speaker_->next_idle_check();
    const std::int64_t idle_us = idle == Steady::time_point::max()
                                     ? std::numeric_limits<std::int64_t>::max()
                                     : std::chrono::duration_cast<std::chrono::microseconds>(idle - opened_).count();
    return std::min({news_.next_change_us(), pointer_.next_change_us(), idle_us});
  }

  // --- events -----------------------------------------------------------------

  void translate(const SDL_Event& event, std::vector<Event>& out) {
    switch (event.type) {
      case SDL_QUIT:
        out.push_back(Event::of(Event::Kind::close));
        break;
      case SDL_WINDOWEVENT:
        window_event(event.window, out);
        break;
      case SDL_MOUSEMOTION:
        pointer_.moved(event.motion.x, event.motion.y, now_us());
        pointer_.update(now_us(), sizing_.full_screen());
        break;
      case SDL_KEYDOWN:
        key_down(event.key, out);
        break;
      case SDL_KEYUP:
        hotkeys_->key_up(event.key.keysym.sym, out);
        break;
      case SDL_TEXTINPUT:
        if (text_dropped_) break;
        if (std::optional<Event> typed = text_event(event.text.text, last_key_)) out.push_back(std::move(*typed));
        break;
      default:
        break;
    }
  }

  void window_event(const SDL_WindowEvent& event, std::vector<Event>& out) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        out.push_back(Event::of(Event::Kind::close));
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        sizing_.size_changed({event.data1, event.data2});
        picture_.refresh();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        picture_.refresh();
        break;
      default:
        break;
    }
  }

  void key_down(const SDL_KeyboardEvent& key, std::vector<Event>& out) {
    last_key_ = key.keysym;
    text_dropped_ = false;
    if (modifier(key.keysym.sym)) return;
    const bool repeat = key.repeat != 0;
    if (picture_.help_shown()) {
      if (!repeat) picture_.show_help(false);  // the key that closes the panel does nothing else
      text_dropped_ = true;
      return;
    }
    if (hotkeys_->key_down(key.keysym, repeat, out)) return;
    if (hotkeys_->paused()) {
      text_dropped_ = true;  // a paused machine does not see the key
      return;
    }
    if (std::optional<Event> event = key_event(key.keysym)) out.push_back(std::move(*event));
  }

  const Steady::time_point opened_ = Steady::now();
  SdlVideo video_;
  const int opening_scale_;
  WindowHandle window_;
  WindowSizing sizing_;
  WindowPicture picture_;
  WindowNews news_;
  WindowPointer pointer_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<WindowHotkeys> hotkeys_;
  int refresh_ = 60;
  SDL_Keysym last_key_{};      // the key whose text SDL reports next
  bool text_dropped_ = false;  // and whether that text is dropped
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<Window>(options); }

}  // namespace backend
