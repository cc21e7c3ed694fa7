// svg_record.h - the recorder behind the SVG pictures of the screen: every public
// drawing call reports to it, through one `Recording` at its start, what it was
// asked to draw; the recorder keeps the calls whose pixels are still on the
// screen, and svg_write.cpp turns them into an SVG. Not part of the public
// interface.
//
// Who shows what: each screen pixel belongs to the last recorded call that
// changed it. A call whose pixels have all been changed again since is gone;
// a call that drew nothing new is not kept. An exclusive-or image put again at
// the same place (the turtle taken off the screen) gives its pixels back to
// the calls that showed them before.
//
// Off the fast path: a context records only once asked to (record_svg); until
// then each drawing call tests one pointer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph/internal.h"

namespace graph::svg {

// The drawing calls, as the writer draws them.
enum class Shape : std::uint8_t {
  line,       // v: x1 y1 x2 y2
  rectangle,  // v: left top right bottom
  polyline,   // points: drawpoly
  polygon,    // points: fillpoly
  bar,        // v: left top right bottom
  clear,      // v: left top right bottom in screen pixels (clearviewport, cleardevice)
  pixel,      // v: x y colour
  conic,      // v: x y start end rx ry (circle, arc, ellipse)
  flood,      // v: x y border
  image,      // v: left top op; block
  text,       // v: x y; text
};

// What a call was asked to draw, in its own coordinates (relative to the viewport).
struct Figure {
  Shape shape;
  std::array<int, 6> v{};
  std::span<const Point> points{};
  std::string_view text{};
  std::span<const std::uint8_t> block{};
};

// A kept call with the settings it was drawn with.
struct Element {
  Shape shape;
  std::array<int, 6> v{};
  std::vector<Point> points;
  std::string text;
  int origin_x = 0, origin_y = 0;  // the viewport's corner: figures are relative to it
  Rect clip{};    // the clip rectangle it was drawn in, in screen pixels
  Rect extent{};  // where the figure lies, unclipped, in screen pixels
  Rect box{};     // the part of the extent inside the clip: all it can change
  int color = 0, bkcolor = 0;
  FillSettings fill{};
  std::array<std::uint8_t, 8> pattern{};  // the fill pattern's bits
  TextSettings text_style{};
  bool gone = false;  // taken back (an exclusive-or image put twice)
};

// No call shows the pixel: it is as the screen was opened, black.
inline constexpr std::int32_t NOBODY = -1;

class Recorder {
 public:
  // Starts on the context's screen as it is now: what it shows already is one
  // image that every later call may cover.
  explicit Recorder(const State& s);

  // Before a call: notes the figure and the pixels it may change.
  void begin(State& s, const Figure& figure);
  // After it: keeps the call if it changed pixels.
  void end(State& s);

  // Follows the context to the screen it has now: a screen opened since is
  // black, with no call on it yet.
  void attach(const State& s);
  // Drops the calls that show no pixel any more, renumbering the owners.
  void compact();
  // The calls kept, in drawing order, and the owner of each screen pixel (an
  // index of elements(), or NOBODY), row by row.
  const std::vector<Element>& elements() const { return elements_; }
  const std::vector<std::int32_t>& owners() const { return owners_; }

 private:
  void start_on(const Framebuffer* screen);
  // Whether this exclusive-or put takes back the last one: same block, same
  // place, same clip, and the same pixels, untouched since.
  bool takes_back() const;

  const Framebuffer* screen_ = nullptr;
  int width_ = 0;
  std::vector<Element> elements_;
  std::vector<std::int32_t> owners_;
  std::size_t kept_after_compact_ = 0;
  int depth_ = 0;  // calls in progress: a public call made by another one is part of it

  // The call in progress: its settings, the pixels of its box before it drew,
  // and the pixels it changed.
  bool pending_ = false;
  Element next_;
  std::span<const std::uint8_t> next_block_;
  std::vector<std::uint8_t> before_;
  std::vector<std::int32_t> changed_;

  // The last exclusive-or image still shown: its block, and the pixels it
  // changed with their owners before it.
  std::int32_t last_xor_ = NOBODY;
  std::vector<std::uint8_t> last_xor_block_;
  std::vector<std::int32_t> last_xor_pixels_, last_xor_previous_;
};

// Put at the start of every public drawing call: tells the context's recorder,
// if it has one, what the call draws; one pointer test when none.
class Recording {
 public:
  Recording(State& s, const Figure& figure) : state_(s), recorder_(s.recorder.get()) {
    if (recorder_) [[unlikely]]
      recorder_->begin(s, figure);
  }
  ~Recording() {
    if (recorder_) [[unlikely]]
      recorder_->end(state_);
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  State& state_;
  Recorder* recorder_;
};

}  // namespace graph::svg
