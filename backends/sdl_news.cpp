// sdl_news.cpp - the window's news and pointer (see sdl_news.h).
#include "backends/sdl_news.h"

#include <limits>
#include <utility>

#include "backends/sdl_library.h"

namespace backend {

namespace {

// Keeps the title, the label and the pointer in step with a time the caller passes in: nothing
// here reads a clock or waits. show and set_paused change the state and call refresh, which
// rebuilds title and label from it, and update drops what has run out. next_change_us tells the
// caller when update is next due.
constexpr std::int64_t NEWS_US = 2'000'000;
constexpr std::int64_t POINTER_IDLE_US = 1'000'000;
constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::max();

}  // namespace

WindowNews::WindowNews(SDL_Window* window, std::string title, WindowPicture& picture)
    : window_(window), title_(std::move(title)), picture_(picture) {}

void WindowNews::show(const std::string& text, std::int64_t now_us) {
  news_ = text;
  news_until_us_ = now_us + NEWS_US;
  refresh();
}

void WindowNews::set_paused(bool paused) {
  paused_ = paused;
  refresh();
}

void WindowNews::update(std::int64_t now_us) {
  if (news_.empty() || now_us < news_until_us_) return;
  news_.clear();
  refresh();
}

std::int64_t WindowNews::next_change_us() const { return news_.empty() ? NEVER : news_until_us_; }

void WindowNews::refresh() {
  std::string title = title_;
  if (paused_) title += " - pause";
  if (!news_.empty()) title += " - " + news_;
  // News takes the label from "pause", which comes back when the news ends; the title shows both.
  picture_.set_label(!news_.empty() ? news_ : paused_ ? "pause" : "");
  // Spares the window system a call when the title is unchanged.
  if (title == shown_title_) return;
  sdl().SetWindowTitle(window_, title.c_str());
  shown_title_ = std::move(title);
}

WindowPointer::WindowPointer(SDL_Window* window, const WindowPicture& picture, std::int64_t now_us)
    : window_(window), picture_(picture), last_motion_us_(now_us) {}

void WindowPointer::moved(int x, int y, std::int64_t now_us) {
  x_ = x;
  y_ = y;
  last_motion_us_ = now_us;
}

void WindowPointer::update(std::int64_t now_us, bool full_screen) {
  // With the last motion at 5,000,000, the pointer hides from 6,000,000 on, in a window too.
  const bool hide = now_us - last_motion_us_ >= POINTER_IDLE_US || (full_screen && on_picture());
  if (hide == hidden_) return;
  sdl().ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  hidden_ = hide;
}

std::int64_t WindowPointer::next_change_us() const { return hidden_ ? NEVER : last_motion_us_ + POINTER_IDLE_US; }

bool WindowPointer::on_picture() const {
  // The picture is placed in pixels, the pointer moves in window points (they differ on HiDPI screens).
  int points_w = 1, points_h = 1;
  sdl().GetWindowSize(window_, &points_w, &points_h);
  const Rect placed = picture_.placed();
  const SDL_Surface* surface = sdl().GetWindowSurface(window_);
  if (surface == nullptr || points_w <= 0 || points_h <= 0) return false;
  // In a window 800 points wide with a surface of 1600 pixels, x_ 100 becomes pixel 200.
  const double x = static_cast<double>(x_) * surface->w / points_w;
  const double y = static_cast<double>(y_) * surface->h / points_h;
  // The right and bottom edges are outside: a picture 640 wide placed at 0 ends just before 640.
  return x >= placed.x && x < placed.x + placed.width && y >= placed.y && y < placed.y + placed.height;
}

}  // namespace backend
