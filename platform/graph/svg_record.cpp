// svg_record.cpp - the recorder of drawing calls (see svg_record.h): the box a
// call may change, the pixels it did change, who shows each pixel, and the
// exclusive-or images that take themselves back.
//
// A call's box is known from its arguments before it runs, so the recorder
// keeps a copy of that box and compares it afterwards; drawing itself is not
// touched. Pixels a call wrote in the colour they had stay with the call that
// showed them first, which shows the same colour there.
#include "platform/graph/svg_record.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace graph::svg {

namespace {

constexpr Rect NOWHERE{0, 0, -1, -1};

Rect around(long long x1, long long y1, long long x2, long long y2) {
  return {saturate(std::min(x1, x2)), saturate(std::min(y1, y2)), saturate(std::max(x1, x2)),
          saturate(std::max(y1, y2))};
}

Rect intersect(const Rect& a, const Rect& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Where a figure lies on the screen, unclipped. Texts and images are given room
// enough for any font's overhang.
Rect extent_of(const State& s, const Figure& f) {
  const long long ox = s.view.left, oy = s.view.top;
  const auto& v = f.v;
  switch (f.shape) {
    case Shape::line:
    case Shape::rectangle:
    case Shape::bar: return around(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
    case Shape::clear: return around(v[0], v[1], v[2], v[3]);
    case Shape::pixel: return around(ox + v[0], oy + v[1], ox + v[0], oy + v[1]);
    case Shape::polyline:
    case Shape::polygon: {
      if (f.points.empty()) return NOWHERE;
      long long x1 = LLONG_MAX, y1 = LLONG_MAX, x2 = LLONG_MIN, y2 = LLONG_MIN;
      for (const Point& p : f.points) {
        x1 = std::min<long long>(x1, p.x), x2 = std::max<long long>(x2, p.x);
        y1 = std::min<long long>(y1, p.y), y2 = std::max<long long>(y2, p.y);
      }
      return around(ox + x1, oy + y1, ox + x2, oy + y2);
    }
    case Shape::conic: {
      const long long rx = std::llabs(v[4]), ry = std::llabs(v[5]);
      return around(ox + v[0] - rx, oy + v[1] - ry, ox + v[0] + rx, oy + v[1] + ry);
    }
    case Shape::flood: return clip_rect(s);
    case Shape::image: {
      int width = 0, height = 0;
      if (!parse_block(f.block, width, height)) return NOWHERE;
      return around(ox + v[0], oy + v[1], ox + v[0] + width - 1LL, oy + v[1] + height - 1LL);
    }
    case Shape::text: {
      const long long w = textwidth(f.text), h = textheight(f.text);
      const long long x = ox + v[0], y = oy + v[1];
      return s.text.direction == VERT_DIR ? around(x - h, y - h, x + 2 * h, y + w + h)
                                          : around(x - h, y - h, x + w + h, y + 2 * h);
    }
  }
  return NOWHERE;
}

}  // namespace

Recorder::Recorder(const State& s) {
  start_on(s.screen.get());
  if (!screen_) return;
  // What the screen shows already is one image under everything.
  Element shown{};
  shown.shape = Shape::image;
  shown.v = {0, 0, COPY_PUT};
  shown.extent = shown.box = shown.clip = {0, 0, screen_->width() - 1, screen_->height() - 1};
  elements_.push_back(std::move(shown));
  std::fill(owners_.begin(), owners_.end(), 0);
}

void Recorder::start_on(const Framebuffer* screen) {
  screen_ = screen;
  elements_.clear();
  kept_after_compact_ = 0;
  last_xor_ = NOBODY;
  width_ = screen ? screen->width() : 0;
  owners_.assign(screen ? static_cast<std::size_t>(screen->width()) * screen->height() : 0, NOBODY);
}

void Recorder::attach(const State& s) {
  if (s.screen.get() != screen_) start_on(s.screen.get());
}

void Recorder::begin(State& s, const Figure& figure) {
  if (depth_++ > 0) return;
  pending_ = false;
  if (!s.open || !s.screen) return;
  attach(s);
  next_ = Element{};
  next_.shape = figure.shape;
  next_.v = figure.v;
  next_.points.assign(figure.points.begin(), figure.points.end());
  next_.text = figure.text;
  next_.origin_x = s.view.left;
  next_.origin_y = s.view.top;
  next_.clip = clip_rect(s);
  next_.extent = extent_of(s, figure);
  const Rect screen{0, 0, screen_->width() - 1, screen_->height() - 1};
  // A clear ignores the clip flag; everything else lands inside the clip.
  next_.box = intersect(next_.extent, figure.shape == Shape::clear ? screen : next_.clip);
  next_.color = s.color;
  next_.bkcolor = s.bkcolor;
  next_.fill = s.fill;
  next_.pattern = fill_bits(s);
  next_.text_style = s.text;
  next_block_ = figure.block;
  before_.clear();
  const Rect& b = next_.box;
  if (b.empty()) return;
  const auto row = static_cast<std::size_t>(b.x2 - b.x1 + 1);
  before_.resize(row * static_cast<std::size_t>(b.y2 - b.y1 + 1));
  for (int y = b.y1; y <= b.y2; ++y)
    std::memcpy(&before_[(y - b.y1) * row], screen_->data() + static_cast<std::size_t>(y) * width_ + b.x1, row);
  pending_ = true;
}

void Recorder::end(State& s) {
  if (--depth_ > 0 || !pending_) return;
  pending_ = false;
  if (s.screen.get() != screen_) return;
  const Rect& b = next_.box;
  const auto row = static_cast<std::size_t>(b.x2 - b.x1 + 1);
  changed_.clear();
  for (int y = b.y1; y <= b.y2; ++y) {
    const std::uint8_t* now = screen_->data() + static_cast<std::size_t>(y) * width_ + b.x1;
    const std::uint8_t* was = &before_[(y - b.y1) * row];
    if (std::memcmp(now, was, row) == 0) continue;
    for (std::size_t i = 0; i < row; ++i)
      if (now[i] != was[i]) changed_.push_back(static_cast<std::int32_t>(y * width_ + b.x1 + i));
  }
  if (changed_.empty()) return;  // nothing new on the screen

  const bool exclusive_or = next_.shape == Shape::image && next_.v[2] == XOR_PUT;
  if (exclusive_or && takes_back()) {
    for (std::size_t i = 0; i < last_xor_pixels_.size(); ++i) owners_[last_xor_pixels_[i]] = last_xor_previous_[i];
    elements_[last_xor_].gone = true;
    last_xor_ = NOBODY;
    return;
  }
  const auto id = static_cast<std::int32_t>(elements_.size());
  if (exclusive_or) {
    last_xor_ = id;
    last_xor_block_.assign(next_block_.begin(), next_block_.end());
    last_xor_pixels_ = changed_;
    last_xor_previous_.resize(changed_.size());
    for (std::size_t i = 0; i < changed_.size(); ++i) last_xor_previous_[i] = owners_[changed_[i]];
  }
  for (const std::int32_t pixel : changed_) owners_[pixel] = id;
  elements_.push_back(std::move(next_));
  if (elements_.size() > 2 * kept_after_compact_ + 4096) compact();
}

bool Recorder::takes_back() const {
  if (last_xor_ == NOBODY) return false;
  const Element& put = elements_[last_xor_];
  if (put.origin_x + put.v[0] != next_.origin_x + next_.v[0] || put.origin_y + put.v[1] != next_.origin_y + next_.v[1] ||
      std::memcmp(&put.clip, &next_.clip, sizeof put.clip) != 0 || changed_ != last_xor_pixels_ ||
      !std::equal(next_block_.begin(), next_block_.end(), last_xor_block_.begin(), last_xor_block_.end()))
    return false;
  return std::all_of(changed_.begin(), changed_.end(), [&](std::int32_t pixel) { return owners_[pixel] == last_xor_; });
}

void Recorder::compact() {
  // A call is kept while it shows a pixel or would show one again once the
  // last exclusive-or image is taken back.
  std::vector<std::int32_t> renumbered(elements_.size(), 0);
  for (const std::int32_t owner : owners_)
    if (owner != NOBODY) renumbered[owner] = 1;
  if (last_xor_ != NOBODY)
    for (const std::int32_t owner : last_xor_previous_)
      if (owner != NOBODY) renumbered[owner] = 1;
  std::int32_t kept = 0;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (!renumbered[i] || elements_[i].gone) {
      renumbered[i] = NOBODY;
      continue;
    }
    renumbered[i] = kept;
    if (static_cast<std::size_t>(kept) != i) elements_[kept] = std::move(elements_[i]);
    ++kept;
  }
  elements_.resize(static_cast<std::size_t>(kept));
  for (std::int32_t& owner : owners_)
    if (owner != NOBODY) owner = renumbered[owner];
  for (std::int32_t& owner : last_xor_previous_)
    if (owner != NOBODY) owner = renumbered[owner];
  if (last_xor_ != NOBODY) last_xor_ = renumbered[last_xor_];
  kept_after_compact_ = elements_.size();
}

}  // namespace graph::svg
