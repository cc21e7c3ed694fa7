// window_probe.cpp - a small X11 client for the window test:
//   window_probe grab WINDOW OUT.png   saves what the window shows now
//   window_probe same A.png B.png      exit 0 when both pictures have the same size and colours
// Pictures are compared as RGB, so an indexed PNG matches its screenshot.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

bool read_png(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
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
  Picture a, b;
  if (!read_png(a_path, a) || !read_png(b_path, b)) {
    std::fprintf(stderr, "cannot read %s or %s\n", a_path, b_path);
    return 2;
  }
  if (a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  long differing = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) ++differing;
  }
  if (differing > 0) std::fprintf(stderr, "%ld pixels differ\n", differing);
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "grab") return grab(argv[2], argv[3]);
  if (argc == 4 && command == "same") return same(argv[2], argv[3]);
  std::fprintf(stderr, "usage: window_probe grab WINDOW OUT.png | same A.png B.png\n");
  return 2;
}
