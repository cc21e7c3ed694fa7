// screen.h - the graphics service as the platform layer and its tests see it,
// beyond what programs call (graph.h): the screen's pixels, the observer that
// the services watch drawing through, pictures of the screen, and the hooks
// that set what detection and registration find. Not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph.h"

namespace graph {

// The screen's pixels: one colour number (0..15) per byte, row by row.
class Framebuffer {
 public:
  Framebuffer(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::uint8_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // Grows on every drawing call that may have changed pixels; the presenter compares it.
  std::uint64_t version() const { return version_; }
  void touch() { ++version_; }

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
};

// The screen of the current context, or nullptr while graphics are closed.
const Framebuffer* screen();
// The last screen that was open in the current context (kept by closegraph), or nullptr.
const Framebuffer* last_screen();

// The kind of work a drawing call did, so that the services can charge time for it.
enum class Work {
  span,   // runs of pixels: bars, clears, polygon interiors, flood fills
  plot,   // pixels placed one by one: lines, circles, arcs, ellipses
  blit,   // image pixels: getimage, putimage
  glyph,  // text
};

// Watches the service on behalf of the running services. Not owned.
class Observer {
 public:
  virtual ~Observer() = default;
  // After every drawing call on an open screen, with the pixels it wrote (0 too);
  // for circles, arcs and ellipses, every point computed, clipped ones included.
  virtual void drawn(Work work, long pixels) = 0;
  // After initgraph opened a screen (open = true) or closegraph closed it.
  virtual void mode_changed(bool open) = 0;
};
// Installs the observer for every context (nullptr: none).
void set_observer(Observer* observer);

// The mode that detection picks on a VGA with a monochrome display: 640 x 480,
// numbered as the monochrome modes are, so that a program reading getgraphmode()
// chooses its monochrome colours. The screen keeps its 16 colours.
inline constexpr int VGA_MONO_MODE = 3;

// What initgraph's detection finds in the current context: a driver number, or
// GR_NOT_DETECTED for no adapter; monochrome (for VGA only) puts a monochrome
// display on it, whose best mode is VGA_MONO_MODE.
void set_detected_adapter(int driver, bool monochrome = false);

// Test hook: registration of the named item ("CGA", "EGA/VGA", "Herc", "AT&T",
// "PC 3270", "Gothic", "SansSerif", "Small", "Triplex") fails in the current
// context; an empty name makes every registration succeed again.
void fail_registration(std::string_view item_name);

// Converts indexed pixels to 0xAARRGGBB through the VGA palette.
void to_rgba(const Framebuffer& frame, std::span<std::uint32_t> out);
// Writes an indexed-colour PNG of the frame; false (with errno-style text in
// *error when given) when the file cannot be written.
bool write_png(const std::string& path, const Framebuffer& frame, std::string* error = nullptr);
// The same into an open stream, which is flushed and stays open; the reason
// in *error does not name a file.
bool write_png(std::FILE* file, const Framebuffer& frame, std::string* error = nullptr);
// Writes a captured image block as an indexed-colour PNG.
bool write_png(const std::string& path, std::span<const std::uint8_t> block, std::string* error = nullptr);

}  // namespace graph
