// window_frames.cpp - what a person sees of a window, grab after grab, for the
// window figures (bench/window_frames.sh): an X11 client that grabs the boxes
// of a window as fast as the X server hands them over, for a number of
// seconds, and prints one line per grab:
//   MS N0 N1 ... N15 [N0 N1 ... N15 ...]
// MS the time of the grab in milliseconds of the monotonic clock (so that the
// lines of several runs follow on); for each box the pixels of each of
// the 16 VGA colours in it (pixels of another colour are not counted).
// Usage: window_frames WINDOW SECONDS X,Y,W,H [X,Y,W,H ...]
// It is built only where X11's headers are (not part of tortel_bench).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graph.h"

namespace {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

bool parse_box(const char* text, Box& box) {
  char end = 0;
  return std::sscanf(text, "%d,%d,%d,%d%c", &box.x, &box.y, &box.width, &box.height, &end) == 4 && box.x >= 0 &&
         box.y >= 0 && box.width > 0 && box.height > 0;
}

// The VGA colour number of an RGB pixel; -1 for any other colour.
int colour_number(std::uint32_t rgb) {
  for (int c = 0; c < 16; ++c) {
    const graph::Rgb v = graph::VGA_PALETTE[c];
    if (rgb == (std::uint32_t{v.r} << 16 | std::uint32_t{v.g} << 8 | v.b)) return c;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_frames WINDOW SECONDS X,Y,W,H [X,Y,W,H ...]\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const double seconds = std::atof(argv[2]);
  std::vector<Box> boxes(static_cast<std::size_t>(argc - 3));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!parse_box(argv[3 + i], boxes[i])) {
      std::fprintf(stderr, "window_frames: not a box X,Y,W,H: %s\n", argv[3 + i]);
      return 2;
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_frames: cannot open the display\n");
    return 1;
  }
  // One grab of the rectangle around every box.
  Box all = boxes[0];
  for (const Box& b : boxes) {
    const int right = std::max(all.x + all.width, b.x + b.width), bottom = std::max(all.y + all.height, b.y + b.height);
    all.x = std::min(all.x, b.x);
    all.y = std::min(all.y, b.y);
    all.width = right - all.x;
    all.height = bottom - all.y;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::array<long, 16>> counts(boxes.size());
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now > end) break;
    const double ms = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
    XImage* image = XGetImage(display, window, all.x, all.y, static_cast<unsigned>(all.width),
                              static_cast<unsigned>(all.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
      std::fprintf(stderr, "window_frames: cannot grab the window\n");
      return 1;
    }
    std::printf("%.1f", ms);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      counts[i].fill(0);
      const Box& b = boxes[i];
      // Runs of one colour are the rule: look a colour up only when it changes.
      std::uint32_t last_rgb = 0;
      int last_colour = colour_number(0);
      for (int y = b.y; y < b.y + b.height; ++y) {
        for (int x = b.x; x < b.x + b.width; ++x) {
          const auto rgb = static_cast<std::uint32_t>(XGetPixel(image, x - all.x, y - all.y)) & 0xFFFFFF;
          if (rgb != last_rgb) {
            last_rgb = rgb;
            last_colour = colour_number(rgb);
          }
          if (last_colour >= 0) ++counts[i][last_colour];
        }
      }
      for (const long n : counts[i]) std::printf(" %ld", n);
    }
    std::printf("\n");
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return 0;
}
