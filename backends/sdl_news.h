// sdl_news.h - what the window tells the person watching, and its pointer.
//
// News ("saved tortdemo-0003.png", "scale 2", "volume 40") shows for two
// seconds, and "pause" while paused, both in the title ("TORTDEMO - pause -
// volume 40") and on a label over the picture, since full screen hides the
// title. The label is composed over the picture (sdl_picture.h): the screen
// and its shots do not change.
//
// The pointer hides over the picture in full screen, and anywhere after a
// second without motion.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "backends/sdl_picture.h"

namespace backend {

class WindowNews {
 public:
  WindowNews(SDL_Window* window, std::string title, WindowPicture& picture);

  // Shows the news from now_us on, for two seconds.
  void show(const std::string& text, std::int64_t now_us);
  void set_paused(bool paused);
  // Takes off news whose time is up.
  void update(std::int64_t now_us);
  // When update() has something to take off next; INT64_MAX: nothing.
  std::int64_t next_change_us() const;

 private:
  void refresh();

  SDL_Window* window_;
  const std::string title_;
  WindowPicture& picture_;
  bool paused_ = false;
  std::string news_;  // until news_until_us_
  std::int64_t news_until_us_ = 0;
  std::string shown_title_;
};

class WindowPointer {
 public:
  WindowPointer(SDL_Window* window, const WindowPicture& picture, std::int64_t now_us);

  // The pointer moved to x, y (window points).
  void moved(int x, int y, std::int64_t now_us);
  // Hides or shows the pointer as its motion and place say.
  void update(std::int64_t now_us, bool full_screen);
  // When update() may hide it next; INT64_MAX: not before it moves.
  std::int64_t next_change_us() const;

 private:
  bool on_picture() const;

  SDL_Window* window_;
  const WindowPicture& picture_;
  std::int64_t last_motion_us_;
  int x_ = -1, y_ = -1;
  bool hidden_ = false;
};

}  // namespace backend
