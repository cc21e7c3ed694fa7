// sdl_picture.cpp - the window's picture on its surface (see sdl_picture.h).
#include "backends/sdl_picture.h"

#include "backends/sdl_library.h"

#include <algorithm>
#include <utility>

namespace backend {

namespace {

// Keeps two buffers of the program's picture: the raw screen, and a composed copy with dimming,
// the help panel and the label laid over it. Each change names a rectangle in screen coordinates,
// which is composed, mapped to window coordinates, scaled onto the window surface and sent to the
// display. The raw screen is never dimmed or drawn over, so an effect is undone by composing
// again. A surface whose size differs from the one last fitted makes the whole picture be placed
// and drawn anew.
constexpr std::uint32_t BLACK = 0xFF000000u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t GREY = 0xFFAAAAAAu;
// The font's glyphs: 8 x 8, sixteen to a row. The label's padding around its
// text and its distance from the screen's corner.
constexpr int GLYPH = 8;
constexpr int GLYPHS_PER_ROW = 16;
constexpr int LABEL_PADDING = 4;
constexpr int LABEL_MARGIN = 8;

// Half the brightness: the paused picture.
constexpr std::uint32_t dim(std::uint32_t p) { return 0xFF000000u | ((p >> 1) & 0x007F7F7Fu); }

Rect intersect(Rect a, Rect b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that only touch count as apart. {0, 0, 10, 10} and {8, 8, 5, 5} give {8, 8, 2, 2}.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

// White text on black in a grey frame; nothing when the font is missing.
Picture label_picture(const std::string& text, const Picture& font) {
  // A font at least 128 pixels wide and as high as it is wide holds sixteen rows of glyphs, so any
  // byte of the text finds its glyph inside it.
  if (text.empty() || font.width < GLYPH * GLYPHS_PER_ROW || font.height < font.width) return {};
  Picture label;
  // Five characters give a label 5 * 8 + 2 * 4 = 48 pixels wide and 16 high.
  label.width = static_cast<int>(text.size()) * GLYPH + 2 * LABEL_PADDING;
  label.height = GLYPH + 2 * LABEL_PADDING;
  label.pixels.assign(static_cast<std::size_t>(label.width) * label.height, BLACK);
  for (int x = 0; x < label.width; ++x) {
    label.pixels[static_cast<std::size_t>(x)] = GREY;
    label.pixels[static_cast<std::size_t>(label.height - 1) * label.width + x] = GREY;
  }
  for (int y = 0; y < label.height; ++y) {
    label.pixels[static_cast<std::size_t>(y) * label.width] = GREY;
    label.pixels[static_cast<std::size_t>(y) * label.width + label.width - 1] = GREY;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that bytes above 127 don't become negative indexes. 'A' is 65: column 1, row 4,
    // so its glyph starts at (8, 32).
    const auto code = static_cast<unsigned char>(text[i]);
    const int glyph_x = code % GLYPHS_PER_ROW * GLYPH, glyph_y = code / GLYPHS_PER_ROW * GLYPH;
    for (int y = 0; y < GLYPH; ++y) {
      for (int x = 0; x < GLYPH; ++x) {
        if ((font.pixels[static_cast<std::size_t>(glyph_y + y) * font.width + glyph_x + x] >> 24) == 0) continue;
        const int at_x = LABEL_PADDING + static_cast<int>(i) * GLYPH + x, at_y = LABEL_PADDING + y;
        label.pixels[static_cast<std::size_t>(at_y) * label.width + at_x] = WHITE;
      }
    }
  }
  return label;
}

// Puts the opaque pixels of the overlay, placed at its rectangle, over row y
// of the composed picture within part.
void overlay_row(const Picture& overlay, Rect placed, Rect part, int y, std::uint32_t* row) {
  // row points at the start of the whole screen row, so x stays a screen coordinate. placed may
  // begin off the screen: at placed.y = -10, screen row 0 reads row 10 of the overlay.
  const Rect covered = intersect(placed, part);
  if (y < covered.y || y >= covered.y + covered.height) return;
  const std::uint32_t* from = &overlay.pixels[static_cast<std::size_t>(y - placed.y) * overlay.width];
  for (int x = covered.x; x < covered.x + covered.width; ++x) {
    const std::uint32_t p = from[x - placed.x];
    if ((p >> 24) != 0) row[x] = p;
  }
}

// Both formats keep red, green and blue where the composed pixels have them, so the scaler can
// write into the surface without conversion.
bool writes_directly(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_RGB888 || surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

// The initialisers rely on the order of the members: size_ has its default before screen_ is sized
// by it, and composed_ copies screen_.
WindowPicture::WindowPicture(SDL_Window* window, Fit fit, Picture help_panel, Picture font)
    : window_(window), fit_(fit), help_(std::move(help_panel)), font_(std::move(font)),
      screen_(static_cast<std::size_t>(size_.width) * size_.height, BLACK), composed_(screen_) {}

void WindowPicture::frame(const Frame& frame) {
  const Size size{frame.width, frame.height};
  Rect changed = frame.changed;
  // After a change of size nothing of the old picture can be kept, so the whole frame is read,
  // whatever its changed rectangle says.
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
  // Forgetting the fitted size makes refresh() take the path through show_all().
  surface_size_ = {};
  refresh();
}

void WindowPicture::set_dimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  show({0, 0, size_.width, size_.height});
}

void WindowPicture::show_help(bool shown) {
  // Without a panel help_shown_ stays false; otherwise the window would swallow a key to close a
  // panel nobody sees.
  if (shown == help_shown_ || help_.pixels.empty()) return;
  help_shown_ = shown;
  show(help_rect());
}

void WindowPicture::set_label(const std::string& text) {
  if (text == label_text_) return;
  // The old rectangle must be taken before the label is replaced: showing it wipes what a longer
  // old text leaves beside a shorter new one.
  const Rect before = label_rect();
  label_text_ = text;
  label_ = label_picture(text, font_);
  show(before);
  show(label_rect());
}

void WindowPicture::refresh() {
  SDL_Surface* surface = sdl().GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (Size{surface->w, surface->h} != surface_size_) {
    show_all(surface);
  } else {
    // The surface still holds the scaled picture, so it is only sent again.
    sdl().UpdateWindowSurface(window_);
  }
}

Rect WindowPicture::label_rect() const {
  if (label_.pixels.empty()) return {};
  return {size_.width - LABEL_MARGIN - label_.width, LABEL_MARGIN, label_.width, label_.height};
}

Rect WindowPicture::help_rect() const {
  // Clipped to the screen, as a panel larger than it would give rows and columns outside the
  // buffers.
  return intersect({(size_.width - help_.width) / 2, (size_.height - help_.height) / 2, help_.width, help_.height},
                   {0, 0, size_.width, size_.height});
}

void WindowPicture::compose(Rect part) {
  const Rect help = help_shown_ ? help_rect() : Rect{};
  const Rect help_placed{(size_.width - help_.width) / 2, (size_.height - help_.height) / 2, help_.width, help_.height};
  const Rect label = label_rect();
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * size_.width;
    const auto from = screen_.begin() + static_cast<std::ptrdiff_t>(row + part.x);
    const auto to = composed_.begin() + static_cast<std::ptrdiff_t>(row + part.x);
    if (dimmed_) {
      std::transform(from, from + part.width, to, dim);
    } else {
      std::copy_n(from, part.width, to);
    }
    if (!help.empty()) overlay_row(help_, help_placed, intersect(help, part), y, &composed_[row]);
    // Drawn last, the label covers the panel where they overlap, and is not dimmed.
    if (!label.empty()) overlay_row(label_, label, intersect(label, part), y, &composed_[row]);
  }
}

void WindowPicture::show(Rect part) {
  SDL_Surface* surface = sdl().GetWindowSurface(window_);
  if (surface == nullptr || part.empty()) return;
  if (Size{surface->w, surface->h} != surface_size_) {
    show_all(surface);
    return;
  }
  compose(part);
  // One screen pixel can touch several window pixels, so area_rect gives the window area to
  // redraw, kept within the picture's place.
  const Rect area = intersect(area_rect(part, size_, placed_), placed_);
  if (area.empty()) return;
  draw(surface, area);
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  sdl().UpdateWindowSurfaceRects(window_, &rect, 1);
}

void WindowPicture::show_all(SDL_Surface* surface) {
  surface_size_ = {surface->w, surface->h};
  placed_ = fit_rect(size_, surface_size_, fit_);
  // The scaler is built for the placed size, so placed_ must be set first. Filling with black
  // clears what an earlier fit left around the picture.
  scaler_ = SharpScaler(size_, {placed_.width, placed_.height});
  sdl().FillRect(surface, nullptr, sdl().MapRGB(surface->format, 0, 0, 0));
  compose({0, 0, size_.width, size_.height});
  if (!placed_.empty()) draw(surface, placed_);
  sdl().UpdateWindowSurface(window_);
}

void WindowPicture::draw(SDL_Surface* surface, Rect area) {
  // The scaler counts from the picture's corner: with placed_.x = 80, an area at x = 100 becomes
  // 20.
  const Rect part{area.x - placed_.x, area.y - placed_.y, area.width, area.height};
  if (SDL_MUSTLOCK(surface) && sdl().LockSurface(surface) != 0) return;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  if (writes_directly(*surface)) {
    auto* origin = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(placed_.y) * surface->pitch) +
                   placed_.x;
    // The pitch is in bytes, the scaler's stride in pixels of four bytes.
    scaler_.scale(composed_.data(), size_.width, origin, surface->pitch / 4, part);
  } else {
    // The canvas has the size of the whole placed picture, so part has the same coordinates in it;
    // only the area is scaled and converted.
    canvas_.resize(static_cast<std::size_t>(placed_.width) * placed_.height);
    scaler_.scale(composed_.data(), size_.width, canvas_.data(), placed_.width, part);
    const std::uint32_t* from = canvas_.data() + static_cast<std::size_t>(part.y) * placed_.width + part.x;
    std::uint8_t* to =
        pixels + static_cast<std::ptrdiff_t>(area.y) * surface->pitch + area.x * surface->format->BytesPerPixel;
    sdl().ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_ARGB8888, from, placed_.width * 4,
                      surface->format->format, to, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) sdl().UnlockSurface(surface);
}

}  // namespace backend
