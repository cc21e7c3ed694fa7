// sdl_window.cpp - the backend for people: an SDL2 window and audio device.
//
// The screen is scaled by whole numbers and letterboxed in a resizable window
// (SDL's logical size with integer scaling, nearest-pixel sampling), so it stays
// sharp on HiDPI displays. Rendering uses SDL's software renderer onto the
// window's own framebuffer unless the SDL_RENDER_DRIVER or
// SDL_FRAMEBUFFER_ACCELERATION environment variables ask otherwise: it loads no
// GPU driver, which keeps the process small (a software OpenGL alone weighs
// more than the whole program). Keys arrive as the PC would give them
// (sdl_keys.h); the window's hotkeys (left Alt with Enter, S, P or F) never
// reach the program. The speaker is sdl_speaker.h. SDL's own signal handlers
// are off: the services handle Ctrl+C in the terminal.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "backends/backend.h"
#include "backends/quiet_stderr.h"
#include "backends/sdl_keys.h"
#include "backends/sdl_speaker.h"

namespace backend {

namespace {

// The error a window without a display ends with; the program tells it as it is.
host::NoDisplayError no_display(const std::string& reason) {
  return host::NoDisplayError("no display found: use --headless (" + reason + ")");
}

bool invisible_driver(const char* name) {
  return name == nullptr || std::string_view(name) == "offscreen" || std::string_view(name) == "dummy";
}

class Window final : public Backend {
 public:
  explicit Window(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    {
      const QuietStderr quiet;
      if (SDL_Init(SDL_INIT_VIDEO) != 0) throw no_display(SDL_GetError());
    }
    if (!options.allow_invisible && invisible_driver(SDL_GetCurrentVideoDriver())) {
      SDL_Quit();
      throw no_display("only an invisible video driver is available");
    }
    const int scale = options.scale > 0 ? options.scale : fitting_scale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               640 * scale, 480 * scale, flags);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
      const std::string error = SDL_GetError();
      if (window_ != nullptr) SDL_DestroyWindow(window_);
      SDL_Quit();
      throw std::runtime_error("cannot open the window: " + error);
    }
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refresh_ = mode.refresh_rate;
    SDL_StartTextInput();
    speaker_ = std::make_unique<Speaker>(options.mute, options.volume);
    show_text_mode();
  }

  ~Window() override {
    speaker_.reset();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void present(const Frame& frame) override {
    if (texture_ == nullptr || frame.width != texture_width_ || frame.height != texture_height_) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   frame.width, frame.height);
      if (texture_ == nullptr) return;
      texture_width_ = frame.width;
      texture_height_ = frame.height;
      SDL_RenderSetLogicalSize(renderer_, frame.width, frame.height);
    }
    if (SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.width * 4) != 0) return;
    text_mode_ = false;
    render();
  }

  void show_text_mode() override {
    text_mode_ = true;
    render();
  }

  std::int64_t now_us() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - opened_).count();
  }

  // Waits for events in SDL until shortly before the deadline, then sleeps the
  // rest precisely: SDL counts its timeout in whole milliseconds.
  void wait_until(std::int64_t deadline_us, std::vector<Event>& out) override {
    const std::int64_t now = now_us();
    const std::int64_t until = deadline_us <= now ? now : std::min(deadline_us, now + LONGEST_WAIT_US);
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
  }

  void tone(unsigned hz) override { speaker_->tone(hz); }
  int refresh_rate() const override { return refresh_; }
  bool has_input() const override { return true; }

 private:
  static int fitting_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * 640 && usable.h >= 2 * 480) return 2;
    return 1;
  }

  void render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!text_mode_ && texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void translate(const SDL_Event& event, std::vector<Event>& out) {
    switch (event.type) {
      case SDL_QUIT:
        out.push_back(Event::of(Event::Kind::close));
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back(Event::of(Event::Kind::close));
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) render();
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
        if (std::optional<Event> typed = text_event(event.text.text, last_key_)) out.push_back(std::move(*typed));
        break;
      default:
        break;
    }
  }

  void key_down(const SDL_KeyboardEvent& key, std::vector<Event>& out) {
    last_key_ = key.keysym;
    // Only the left Alt: on many layouts the right one is AltGr, which types text.
    if ((key.keysym.mod & KMOD_LALT) != 0 && hotkey(key.keysym.sym, key.repeat != 0, out)) return;
    if (std::optional<Event> event = key_event(key.keysym)) out.push_back(std::move(*event));
  }

  // Alt+Enter, Alt+S, Alt+P, Alt+F; true when the key was one of them.
  bool hotkey(SDL_Keycode sym, bool repeat, std::vector<Event>& out) {
    switch (sym) {
      case SDLK_RETURN:
        if (!repeat) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        return true;
      case SDLK_s:
        if (!repeat) out.push_back(Event::of(Event::Kind::save_screen));
        return true;
      case SDLK_p:
        if (!repeat) out.push_back(Event::of(Event::Kind::toggle_pause));
        return true;
      case SDLK_f:
        if (!fast_) {
          fast_ = true;
          out.push_back(Event::fast_held(true));
        }
        return true;
      default:
        return false;
    }
  }

  // Below this, a wait sleeps precisely instead of waiting in SDL.
  static constexpr std::int64_t FINE_SLEEP_US = 2000;
  using Steady = std::chrono::steady_clock;

  const Steady::time_point opened_ = Steady::now();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
  bool text_mode_ = true;
  int refresh_ = 60;
  SDL_Keysym last_key_{};  // the key whose text SDL reports next
  bool fast_ = false;
  std::unique_ptr<Speaker> speaker_;
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<Window>(options); }

}  // namespace backend
