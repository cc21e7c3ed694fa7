// window_probe.cpp - a small X11 client for the window test:
//   window_probe grab WINDOW OUT.png   saves what the window shows now
//   window_probe same A.png B.png      exit 0 when both pictures have the same size and colours;
//                                      else says where they differ and writes the pictures
// Pictures are compared as VGA colours, so an indexed PNG matches its screenshot.
// Before X11, whose macros (None, Bool) clash with names in the test headers.
#include "compare.h"
#include "shot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

bool write_rgb_png(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

int grab(const char* window_text, const char* out) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  const Window window = std::strtoul(window_text, nullptr, 0);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return 2;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "cannot read the window\n");
    return 2;
  }
  Picture picture{attributes.width, attributes.height, {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.rgb.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
      picture.rgb.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
      picture.rgb.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return write_rgb_png(out, picture) ? 0 : 2;
}

int same(const char* a_path, const char* b_path) {
  try {
    const testing::AssertionResult same =
        test_support::same_picture(test_support::Shot::load(a_path), test_support::Shot::load(b_path));
    if (!same) std::fprintf(stderr, "%s\n", same.message());
    return same ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "grab") return grab(argv[2], argv[3]);
  if (argc == 4 && command == "same") return same(argv[2], argv[3]);
  std::fprintf(stderr, "usage: window_probe grab WINDOW OUT.png | same A.png B.png\n");
  return 2;
}
