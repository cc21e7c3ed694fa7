// sdl_picture.cpp - the window's picture on its surface (see sdl_picture.h).
#include "backends/sdl_picture.h"

#include <algorithm>
#include <utility>

namespace backend {

namespace {

constexpr std::uint32_t BLACK = 0xFF000000u;

// Half the brightness: the paused picture.
constexpr std::uint32_t dim(std::uint32_t p) { return 0xFF000000u | ((p >> 1) & 0x007F7F7Fu); }

Rect intersect(Rect a, Rect b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

bool writes_directly(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_RGB888 || surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

WindowPicture::WindowPicture(SDL_Window* window, Fit fit, Picture help_panel)
    : window_(window), fit_(fit), help_(std::move(help_panel)),
      screen_(static_cast<std::size_t>(size_.width) * size_.height, BLACK), composed_(screen_) {}

void WindowPicture::frame(const Frame& frame) {
  const Size size{frame.width, frame.height};
  Rect changed = frame.changed;
  if (size != size_) {
    size_ = size;
    screen_.assign(static_cast<std::size_t>(size.width) * size.height, BLACK);
    composed_ = screen_;
    surface_size_ = {};  // fit anew
    changed = {0, 0, size.width, size.height};
  }
  changed = intersect(changed, {0, 0, size.width, size.height});
  for (int y = changed.y; y < changed.y + changed.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * size.width + changed.x;
    std::copy_n(frame.pixels + at, changed.width, screen_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  show(changed);
}

void WindowPicture::text_mode() {
  std::fill(screen_.begin(), screen_.end(), BLACK);
  show({0, 0, size_.width, size_.height});
}

void WindowPicture::set_fit(Fit fit) {
  fit_ = fit;
  surface_size_ = {};
  refresh();
}

void WindowPicture::set_dimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  show({0, 0, size_.width, size_.height});
}

void WindowPicture::show_help(bool shown) {
  if (shown == help_shown_ || help_.pixels.empty()) return;
  help_shown_ = shown;
  show(help_rect());
}

void WindowPicture::refresh() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (Size{surface->w, surface->h} != surface_size_) {
    show_all(surface);
  } else {
    SDL_UpdateWindowSurface(window_);
  }
}

Rect WindowPicture::help_rect() const {
  return intersect({(size_.width - help_.width) / 2, (size_.height - help_.height) / 2, help_.width, help_.height},
                   {0, 0, size_.width, size_.height});
}

void WindowPicture::compose(Rect part) {
  const Rect help = help_shown_ ? intersect(help_rect(), part) : Rect{};
  const int help_left = (size_.width - help_.width) / 2, help_top = (size_.height - help_.height) / 2;
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * size_.width;
    const auto from = screen_.begin() + static_cast<std::ptrdiff_t>(row + part.x);
    const auto to = composed_.begin() + static_cast<std::ptrdiff_t>(row + part.x);
    if (dimmed_) {
      std::transform(from, from + part.width, to, dim);
    } else {
      std::copy_n(from, part.width, to);
    }
    if (y < help.y || y >= help.y + help.height) continue;
    for (int x = help.x; x < help.x + help.width; ++x) {
      const std::uint32_t h = help_.pixels[static_cast<std::size_t>(y - help_top) * help_.width + (x - help_left)];
      if ((h >> 24) != 0) composed_[row + x] = h;
    }
  }
}

void WindowPicture::show(Rect part) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || part.empty()) return;
  if (Size{surface->w, surface->h} != surface_size_) {
    show_all(surface);
    return;
  }
  compose(part);
  const Rect area = intersect(area_rect(part, size_, placed_), placed_);
  if (area.empty()) return;
  draw(surface, area);
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void WindowPicture::show_all(SDL_Surface* surface) {
  surface_size_ = {surface->w, surface->h};
  placed_ = fit_rect(size_, surface_size_, fit_);
  scaler_ = SharpScaler(size_, {placed_.width, placed_.height});
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  compose({0, 0, size_.width, size_.height});
  if (!placed_.empty()) draw(surface, placed_);
  SDL_UpdateWindowSurface(window_);
}

void WindowPicture::draw(SDL_Surface* surface, Rect area) {
  const Rect part{area.x - placed_.x, area.y - placed_.y, area.width, area.height};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  if (writes_directly(*surface)) {
    auto* origin = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(placed_.y) * surface->pitch) +
                   placed_.x;
    scaler_.scale(composed_.data(), size_.width, origin, surface->pitch / 4, part);
  } else {
    canvas_.resize(static_cast<std::size_t>(placed_.width) * placed_.height);
    scaler_.scale(composed_.data(), size_.width, canvas_.data(), placed_.width, part);
    const std::uint32_t* from = canvas_.data() + static_cast<std::size_t>(part.y) * placed_.width + part.x;
    std::uint8_t* to =
        pixels + static_cast<std::ptrdiff_t>(area.y) * surface->pitch + area.x * surface->format->BytesPerPixel;
    SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_ARGB8888, from, placed_.width * 4,
                      surface->format->format, to, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace backend
