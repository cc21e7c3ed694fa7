// sdl_window.cpp - the backend for people: an SDL2 window and audio device.
//
// Size: the window opens at the largest whole scale of the screen that fits
// the desktop's usable area with its frame (a --scale too large is lowered to
// it, with one warning), never below 640 x 480, and can be resized freely; the
// picture (sdl_picture.h) fits it by whole multiples or as 4:3, and is never
// cropped. Full screen uses the same fit. A window the window manager made full
// screen counts as full screen: the first toggle leaves it.
//
// Keys arrive as the PC would give them (sdl_keys.h). The window's hotkeys
// (hotkeys.h: the left Alt with Enter, 1 to 4, A, P, F, S, M, - and +, H, and
// F11) never reach the program. F11 is the key people press for full screen,
// so a program cannot read it in the window (a key script can still type it). While paused, or while the help panel is
// up, keys do not reach the program either: paused ones are dropped, and the
// key that closes the panel does nothing else.
//
// What a person is told: news in the title for two seconds ("TORTDEMO - saved
// tortdemo-0003.png"), "TORTDEMO - pause" and a dimmed picture while paused.
// The pointer hides over the picture in full screen, and anywhere after a
// second without motion.
//
// No renderer: the picture is drawn into the window's own framebuffer, which
// loads no GPU driver and keeps the process small (a software OpenGL alone
// weighs more than the whole program). The speaker is sdl_speaker.h. SDL's
// own signal handlers are off: the services handle Ctrl+C in the terminal.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "backends/backend.h"
#include "backends/quiet_stderr.h"
#include "backends/sdl_keys.h"
#include "backends/sdl_picture.h"
#include "backends/sdl_speaker.h"
#include "backends/window_geometry.h"

namespace backend {

namespace {

constexpr Size VGA_SCREEN{640, 480};
// How long news stays in the title, and how long the pointer stays without motion.
constexpr std::int64_t STATUS_US = 2'000'000;
constexpr std::int64_t POINTER_IDLE_US = 1'000'000;
constexpr int VOLUME_STEP = 10;
constexpr int MAX_SCALE = 16;  // as --scale allows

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

std::string volume_text(const Speaker& speaker) {
  return "volume " + std::to_string(speaker.volume()) + (speaker.muted() ? " (sound off)" : "");
}

class Window final : public Backend {
 public:
  explicit Window(const WindowOptions& options) : title_(options.title) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "1", SDL_HINT_DEFAULT);
    {
      const QuietStderr quiet;
      if (SDL_Init(SDL_INIT_VIDEO) != 0) throw no_display(SDL_GetError());
    }
    const bool invisible = invisible_driver(SDL_GetCurrentVideoDriver());
    if (invisible && !options.allow_invisible) {
      SDL_Quit();
      throw no_display("only an invisible video driver is available");
    }
    // An invisible display has no desktop to fit: benchmarks get the scale they ask for.
    const Size largest = window_size(VGA_SCREEN, MAX_SCALE);
    const SDL_Rect usable = invisible ? SDL_Rect{0, 0, largest.width, largest.height} : usable_area(0);
    // The window manager's frame is known only once the window is shown: the
    // scale fits the desktop without it first, then with it.
    const int fits_bare = fitting_scale(VGA_SCREEN, {usable.w, usable.h}, {});
    scale_ = options.scale > 0 ? std::min(options.scale, fits_bare) : fits_bare;
    windowed_ = window_size(VGA_SCREEN, scale_);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowed_.width, windowed_.height, flags);
    if (window_ == nullptr) {
      const std::string error = SDL_GetError();
      SDL_Quit();
      throw std::runtime_error("cannot open the window: " + error);
    }
    SDL_SetWindowMinimumSize(window_, MINIMUM_WINDOW.width, MINIMUM_WINDOW.height);
    set_icon(options.icon);
    picture_ = std::make_unique<WindowPicture>(window_, options.fit, options.help_panel);
    SDL_ShowWindow(window_);
    const int fits = fitting_scale(VGA_SCREEN, {usable.w, usable.h}, frame_size());  // now with the frame
    if (scale_ > fits) resize(fits);
    if (options.scale > scale_) {
      std::fprintf(stderr, "--scale %d does not fit the desktop (%d x %d): the window opens at scale %d\n",
                   options.scale, usable.w, usable.h, scale_);
    }
    keep_on_screen();
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refresh_ = mode.refresh_rate;
    SDL_StartTextInput();
    speaker_ = std::make_unique<Speaker>(options.mute, options.volume);
    last_motion_us_ = now_us();
    show_text_mode();
  }

  ~Window() override {
    speaker_.reset();
    picture_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void present(const Frame& frame) override { picture_->frame(frame); }
  void show_text_mode() override { picture_->text_mode(); }

  std::int64_t now_us() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - opened_).count();
  }

  // Waits for events in SDL until shortly before the deadline (or the next
  // change of the title or the pointer), then sleeps the rest precisely: SDL
  // counts its timeout in whole milliseconds.
  void wait_until(std::int64_t deadline_us, std::vector<Event>& out) override {
    const std::int64_t now = now_us();
    const std::int64_t until = deadline_us <= now ? now : std::min({deadline_us, now + LONGEST_WAIT_US, next_change_us()});
    SDL_Event event;
    bool have = SDL_PollEvent(&event) != 0;
    std::int64_t left = until - now_us();
    if (!have && left > FINE_SLEEP_US) {
      have = SDL_WaitEventTimeout(&event, static_cast<int>((left - FINE_SLEEP_US / 2) / 1000)) != 0;
      left = until - now_us();
    }
    if (!have && left > 0 && left <= FINE_SLEEP_US) std::this_thread::sleep_for(std::chrono::microseconds(left));
    while (have) {
      translate(event, out);
      have = SDL_PollEvent(&event) != 0;
    }
    update_title();
    update_pointer();
  }

  void tone(unsigned hz) override { speaker_->tone(hz); }
  int refresh_rate() const override { return refresh_; }
  bool has_input() const override { return true; }

  void show_status(const std::string& text) override {
    status_ = text;
    status_until_us_ = now_us() + STATUS_US;
    update_title();
  }

 private:
  // --- size and full screen ---------------------------------------------------

  SDL_Rect usable_area(int display) const {
    SDL_Rect area{0, 0, VGA_SCREEN.width, VGA_SCREEN.height};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) SDL_GetDisplayBounds(display, &area);
    return area;
  }

  int display() const { return std::max(0, SDL_GetWindowDisplayIndex(window_)); }

  // What the window manager adds around the window (0 x 0 before it is shown, or without one).
  Size frame_size() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
    return {left + right, top + bottom};
  }

  // Full screen, ours or made by the window manager.
  bool full_screen() const {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return true;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display(), &bounds) != 0) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return width >= bounds.w && height >= bounds.h;
  }

  void toggle_full_screen() {
    if (full_screen()) {
      leave_full_screen();
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  }

  void leave_full_screen() {
    // A window the window manager made full screen is not full screen to SDL,
    // which asks the window manager to end it only when it thinks it is.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    keep_on_screen();
  }

  // Alt+1..4: the window at that scale, or the largest that fits.
  void set_scale(int wanted) {
    if (full_screen()) leave_full_screen();
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) SDL_RestoreWindow(window_);
    const SDL_Rect usable = usable_area(display());
    const int fits = fitting_scale(picture_->size(), {usable.w, usable.h}, frame_size());
    resize(std::min(wanted, fits));
    keep_on_screen();
    show_status("scale " + std::to_string(scale_) + (scale_ < wanted ? " (the largest that fits)" : ""));
  }

  void resize(int scale) {
    scale_ = scale;
    windowed_ = window_size(picture_ ? picture_->size() : VGA_SCREEN, scale);
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  }

  // Moves the window, with its frame, into the usable area where it fits.
  void keep_on_screen() {
    if (full_screen()) return;
    const SDL_Rect usable = usable_area(display());
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const int to_x = std::max(usable.x + left, std::min(x, usable.x + usable.w - right - windowed_.width));
    const int to_y = std::max(usable.y + top, std::min(y, usable.y + usable.h - bottom - windowed_.height));
    if (to_x != x || to_y != y) SDL_SetWindowPosition(window_, to_x, to_y);
  }

  void set_icon(const Picture& icon) {
    if (icon.pixels.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  // --- what a person is told --------------------------------------------------

  // Backend time of the next change of the title or the pointer.
  std::int64_t next_change_us() const {
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    if (!status_.empty()) next = status_until_us_;
    if (!pointer_hidden_) next = std::min(next, last_motion_us_ + POINTER_IDLE_US);
    return next;
  }

  void update_title() {
    if (!status_.empty() && now_us() >= status_until_us_) status_.clear();
    std::string title = title_;
    if (paused_) title += " - pause";
    if (!status_.empty()) title += " - " + status_;
    if (title == shown_title_) return;
    SDL_SetWindowTitle(window_, title.c_str());
    shown_title_ = std::move(title);
  }

  void update_pointer() {
    const bool hide = now_us() - last_motion_us_ >= POINTER_IDLE_US || (full_screen() && pointer_on_picture());
    if (hide == pointer_hidden_) return;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    pointer_hidden_ = hide;
  }

  bool pointer_on_picture() const {
    // The picture is placed in pixels, the pointer moves in window points (they differ on HiDPI screens).
    int points_w = 1, points_h = 1;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    const Rect placed = picture_->placed();
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || points_w <= 0 || points_h <= 0) return false;
    const double x = static_cast<double>(pointer_x_) * surface->w / points_w;
    const double y = static_cast<double>(pointer_y_) * surface->h / points_h;
    return x >= placed.x && x < placed.x + placed.width && y >= placed.y && y < placed.y + placed.height;
  }

  void set_paused(bool paused, std::vector<Event>& out) {
    paused_ = paused;
    picture_->set_dimmed(paused);
    out.push_back(Event::pausing(paused));
    update_title();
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
        last_motion_us_ = now_us();
        pointer_x_ = event.motion.x;
        pointer_y_ = event.motion.y;
        update_pointer();
        break;
      case SDL_KEYDOWN:
        key_down(event.key, out);
        break;
      case SDL_KEYUP:
        if (fast_ && (event.key.keysym.sym == SDLK_f || event.key.keysym.sym == SDLK_LALT)) {
          fast_ = false;
          out.push_back(Event::fast_held(false));
        }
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
        if (!full_screen()) windowed_ = {event.data1, event.data2};
        picture_->refresh();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        picture_->refresh();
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
    if (picture_->help_shown()) {
      if (!repeat) picture_->show_help(false);  // the key that closes the panel does nothing else
      text_dropped_ = true;
      return;
    }
    if (hotkey(key.keysym, repeat, out)) return;
    if (paused_) {
      text_dropped_ = true;  // a paused machine does not see the key
      return;
    }
    if (std::optional<Event> event = key_event(key.keysym)) out.push_back(std::move(*event));
  }

  // The window's hotkeys; true when the key was one of them.
  bool hotkey(const SDL_Keysym& key, bool repeat, std::vector<Event>& out) {
    if (key.sym == SDLK_F11) {
      if (!repeat) toggle_full_screen();
      return true;
    }
    // Only the left Alt: on many layouts the right one is AltGr, which types text.
    if ((key.mod & KMOD_LALT) == 0) return false;
    // Alt+1..4 by position: on some layouts the digits need Shift.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_4) {
      if (!repeat) set_scale(key.scancode - SDL_SCANCODE_1 + 1);
      return true;
    }
    switch (key.sym) {
      case SDLK_RETURN:
        if (!repeat) toggle_full_screen();
        return true;
      case SDLK_a:
        if (!repeat) {
          picture_->set_fit(picture_->fit() == Fit::integer ? Fit::aspect : Fit::integer);
          show_status(picture_->fit() == Fit::integer ? "fit integer" : "fit aspect");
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
        if (!fast_) {
          fast_ = true;
          out.push_back(Event::fast_held(true));
        }
        return true;
      case SDLK_m:
        if (!repeat) {
          speaker_->set_muted(!speaker_->muted());
          show_status(speaker_->muted() ? "sound off" : "sound on, " + volume_text(*speaker_));
        }
        return true;
      case SDLK_MINUS:
      case SDLK_KP_MINUS:
        speaker_->set_volume(speaker_->volume() - VOLUME_STEP);
        show_status(volume_text(*speaker_));
        return true;
      case SDLK_PLUS:
      case SDLK_EQUALS:
      case SDLK_KP_PLUS:
        speaker_->set_volume(speaker_->volume() + VOLUME_STEP);
        show_status(volume_text(*speaker_));
        return true;
      case SDLK_h:
        if (!repeat) picture_->show_help(true);
        return true;
      default:
        return false;
    }
  }

  // Below this, a wait sleeps precisely instead of waiting in SDL.
  static constexpr std::int64_t FINE_SLEEP_US = 2000;
  using Steady = std::chrono::steady_clock;

  const Steady::time_point opened_ = Steady::now();
  const std::string title_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPicture> picture_;
  std::unique_ptr<Speaker> speaker_;
  int scale_ = 1;
  Size windowed_;  // the window's size out of full screen
  int refresh_ = 60;
  SDL_Keysym last_key_{};      // the key whose text SDL reports next
  bool text_dropped_ = false;  // and whether that text is dropped
  bool fast_ = false;
  bool paused_ = false;
  std::string status_;  // news shown in the title until status_until_us_
  std::int64_t status_until_us_ = 0;
  std::string shown_title_;
  std::int64_t last_motion_us_ = 0;
  int pointer_x_ = -1, pointer_y_ = -1;
  bool pointer_hidden_ = false;
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<Window>(options); }

}  // namespace backend
