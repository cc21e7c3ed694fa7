// sdl_window.cpp - the backend for people: an SDL2 window and audio device.
//
// The screen is scaled by whole numbers and letterboxed in a resizable window
// (SDL's logical size with integer scaling, nearest-pixel sampling), so it stays
// sharp on HiDPI displays. Rendering uses SDL's software renderer onto the
// window's own framebuffer unless the SDL_RENDER_DRIVER or
// SDL_FRAMEBUFFER_ACCELERATION environment variables ask otherwise: it loads no
// GPU driver, which keeps the process small (a software OpenGL alone weighs
// more than the whole program). Keys arrive as the PC would give them:
// printable characters from text input (so keyboard layouts work), control and
// extended keys from key presses. Host hotkeys (left Alt with Enter, S, P or
// F) never reach the program. SDL's own signal handlers are off: the services
// handle Ctrl+C in the terminal.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "backends/backend.h"
#include "backends/tone.h"

namespace backend {

namespace {

// PC scan codes of the extended keys, by SDL key symbol.
std::uint8_t extended_scan(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1: return 59;
    case SDLK_F2: return 60;
    case SDLK_F3: return 61;
    case SDLK_F4: return 62;
    case SDLK_F5: return 63;
    case SDLK_F6: return 64;
    case SDLK_F7: return 65;
    case SDLK_F8: return 66;
    case SDLK_F9: return 67;
    case SDLK_F10: return 68;
    case SDLK_F11: return 133;
    case SDLK_F12: return 134;
    case SDLK_HOME: return 71;
    case SDLK_UP: return 72;
    case SDLK_PAGEUP: return 73;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_END: return 79;
    case SDLK_DOWN: return 80;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: return 0;
  }
}

// PC scan code of a letter or digit key, by its position (SDL scancode); 0 for others.
std::uint8_t position_scan(SDL_Scancode code) {
  // Letters A..Z in SDL's order, then digits 1..9, 0.
  static constexpr std::uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return letters[code - SDL_SCANCODE_A];
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return static_cast<std::uint8_t>(2 + code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_SPACE) return 57;
  return 0;
}

Event simple_event(Event::Kind kind) {
  Event event;
  event.kind = kind;
  return event;
}

Event fast_event(bool fast) {
  Event event = simple_event(Event::Kind::fast);
  event.fast = fast;
  return event;
}

// The error a window without a display ends with; the program tells it as it is.
host::NoDisplayError no_display(const std::string& reason) {
  return host::NoDisplayError("no display found: use --headless (" + reason + ")");
}

bool invisible_driver(const char* name) {
  return name == nullptr || std::string_view(name) == "offscreen" || std::string_view(name) == "dummy";
}

// Keeps the system libraries quiet on stderr while SDL probes them: without a
// sound card ALSA prints a page of errors, without a session the Wayland probe
// complains, and the services promise one line of their own.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// The speaker: SDL's audio thread pulls the softened square wave from the
// timeline of tone changes.
class Speaker {
 public:
  Speaker(bool mute, int volume) : gain_(std::clamp(volume, 0, 100) / 100.0) {
    if (mute) return;
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      quiet.reset();
      warn();
      return;
    }
    SDL_AudioSpec want{};
    want.freq = SquareWave::SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_SAMPLES;
    want.callback = &Speaker::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    quiet.reset();
    if (device_ == 0) {
      warn();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_PauseAudioDevice(device_, 0);
  }
  ~Speaker() {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void tone(unsigned hz) { timeline_.change(hz, now_ns()); }

 private:
  static constexpr int BUFFER_SAMPLES = 512;
  static constexpr std::int64_t BUFFER_NS = std::int64_t{BUFFER_SAMPLES} * 1'000'000'000 / SquareWave::SAMPLE_RATE;

  static std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  static void warn() { std::fprintf(stderr, "no audio device (%s): the speaker is silent\n", SDL_GetError()); }

  // Plays the time span that ended one buffer ago, so that every change asked
  // for in it is known and lands at its place within the buffer.
  static void fill(void* userdata, Uint8* stream, int length) {
    auto& self = *static_cast<Speaker*>(userdata);
    const std::int64_t end = now_ns() - BUFFER_NS;
    std::int64_t start = self.played_until_;
    if (start == 0 || end - start > 4 * BUFFER_NS || end <= start) start = end - BUFFER_NS;  // first call, or a gap
    self.timeline_.render(reinterpret_cast<std::int16_t*>(stream), length / static_cast<int>(sizeof(std::int16_t)),
                          start, end, self.gain_);
    self.played_until_ = end;
  }

  double gain_;
  SDL_AudioDeviceID device_ = 0;
  ToneTimeline timeline_;
  std::int64_t played_until_ = 0;  // audio thread only
};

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
    const std::int64_t until = std::min(deadline_us, now_us() + LONGEST_WAIT_US);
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
        out.push_back(simple_event(Event::Kind::close));
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back(simple_event(Event::Kind::close));
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) render();
        break;
      case SDL_KEYDOWN:
        key_down(event.key, out);
        break;
      case SDL_KEYUP:
        if (fast_ && (event.key.keysym.sym == SDLK_f || event.key.keysym.sym == SDLK_LALT)) {
          fast_ = false;
          out.push_back(fast_event(false));
        }
        break;
      case SDL_TEXTINPUT:
        text_input(event.text.text, out);
        break;
      default:
        break;
    }
  }

  void key_down(const SDL_KeyboardEvent& key, std::vector<Event>& out) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mods = key.keysym.mod;
    // Only the left Alt: on many layouts the right one is AltGr, which types text.
    const bool alt = (mods & KMOD_LALT) != 0;
    const bool ctrl = (mods & KMOD_CTRL) != 0;
    last_scan_ = position_scan(key.keysym.scancode);
    swallow_text_ = alt || ctrl;
    if (alt && hotkey(sym, key.repeat != 0, out)) return;
    const auto stroke = [&out](std::uint8_t ch, std::uint8_t scan) {
      Event event = simple_event(Event::Kind::keystroke);
      event.ch = ch;
      event.scan = scan;
      out.push_back(event);
    };
    if (const std::uint8_t scan = extended_scan(sym); scan != 0) return stroke(0, scan);
    const bool letter = sym >= SDLK_a && sym <= SDLK_z;
    if (alt && letter) return stroke(0, last_scan_);
    if (ctrl && letter) return stroke(static_cast<std::uint8_t>(sym - SDLK_a + 1), last_scan_);
    switch (sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: return stroke(13, 28);
      case SDLK_ESCAPE: return stroke(27, 1);
      case SDLK_BACKSPACE: return stroke(8, 14);
      case SDLK_TAB: return stroke(9, 15);
      default: break;
    }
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
        if (!repeat) out.push_back(simple_event(Event::Kind::save_screen));
        return true;
      case SDLK_p:
        if (!repeat) out.push_back(simple_event(Event::Kind::toggle_pause));
        return true;
      case SDLK_f:
        if (!fast_) {
          fast_ = true;
          out.push_back(fast_event(true));
        }
        return true;
      default:
        return false;
    }
  }

  void text_input(const char* text, std::vector<Event>& out) {
    if (swallow_text_) return;  // produced by an Alt or Ctrl combination
    Event event = simple_event(Event::Kind::text);
    event.scan = last_scan_;
    event.text = text;
    out.push_back(event);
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
  std::uint8_t last_scan_ = 0;
  bool swallow_text_ = false;
  bool fast_ = false;
  std::unique_ptr<Speaker> speaker_;
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<Window>(options); }

}  // namespace backend
