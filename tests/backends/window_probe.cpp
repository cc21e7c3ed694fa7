// window_probe.cpp - a small X11 client for the window test:
//   window_probe grab WINDOW OUT.png   saves what the window shows now
//   window_probe same A.png B.png      exit 0 when both pictures have the same size and colours;
//                                      else says where they differ and writes the pictures
//   window_probe half A.png B.png [X Y W H]
//                                      exit 0 when A is B at half brightness (each channel halved),
//                                      outside the rectangle when one is given
//   window_probe crop A.png X Y W H OUT.png
//                                      saves the rectangle of A
//   window_probe differs-inside A.png B.png X Y W H
//                                      exit 0 when A and B differ, and only inside the rectangle
//   window_probe fitted GRAB.png SHOT.png X Y W H
//                                      exit 0 when GRAB shows SHOT scaled into the rectangle
//                                      (black around it) sharply: each pixel a copy of the
//                                      source pixel it lies in, or, where it straddles two
//                                      source pixels along an axis, their mix by the share of
//                                      it each covers (so every source pixel keeps its width)
//   window_probe pixel PICTURE.png X Y prints the pixel's red, green, blue and alpha
//   window_probe icon WINDOW OUT.png   saves the window's icon (_NET_WM_ICON), prints its size
//   window_probe pointer               prints "hidden" when the pointer's image is blank, else "shown"
//   window_probe maximized WINDOW      prints "maximized" when the window manager has the window
//                                      maximized both ways, else "normal"
//   window_probe destroy WINDOW        destroys the window, as another program may
//   window_probe peak FILE FROM        prints the peak level of the 16-bit samples of FILE from byte FROM on
// Pictures are compared as RGB (same: as VGA colours), so an indexed PNG matches its screenshot.
// Before X11, whose macros (None, Bool) clash with names in the test headers.
#include "compare.h"
#include "shot.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  int channels = 3;
  std::vector<std::uint8_t> pixels;
  const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
};

bool write_png(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = picture.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

bool read_png(const std::string& path, Picture& picture, int channels = 3) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.channels = channels;
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
}

Display* open_display() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) std::fprintf(stderr, "cannot open the display\n");
  return display;
}

int grab(const char* window_text, const char* out) {
  Display* display = open_display();
  if (display == nullptr) return 2;
  const Window window = std::strtoul(window_text, nullptr, 0);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return 2;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "cannot read the window\n");
    return 2;
  }
  Picture picture{attributes.width, attributes.height, 3, {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.pixels.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
      picture.pixels.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
      picture.pixels.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return write_png(out, picture) ? 0 : 2;
}

// Whether two pictures show the same VGA colours; where not, says where and
// writes the actual, expected and difference pictures.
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

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Compares two pictures of the same size, pixel by pixel, after turning b's
// colours; counts the differing channels outside and inside the area.
template <typename Turn>
int compare(const char* a_path, const char* b_path, Turn turn, Area area, long* inside = nullptr) {
  Picture a, b;
  if (!read_png(a_path, a) || !read_png(b_path, b)) return 2;
  if (a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  long differing = 0, differing_inside = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i] == turn(b.pixels[i])) continue;
    const auto pixel = static_cast<int>(i / 3);
    ++(area.contains(pixel % a.width, pixel / a.width) ? differing_inside : differing);
  }
  if (differing > 0) std::fprintf(stderr, "%ld channels of pixels differ\n", differing);
  if (inside != nullptr) *inside = differing_inside;
  return differing == 0 ? 0 : 1;
}

// The source pixels a target pixel covers along an axis of n source and m
// target pixels, and the share of it the first one covers.
struct Span {
  int first, last;
  double first_share;
};
Span covered(int d, int n, int m) {
  const double start = static_cast<double>(d) * n / m, end = static_cast<double>(d + 1) * n / m;
  const int first = static_cast<int>(std::floor(start));
  return {first, static_cast<int>(std::ceil(end)) - 1, (std::min(end, first + 1.0) - start) / (end - start)};
}

int fitted(const char* grab_path, const char* shot_path, int left, int top, int width, int height) {
  Picture grabbed, shot;
  if (!read_png(grab_path, grabbed) || !read_png(shot_path, shot)) return 2;
  if (left < 0 || top < 0 || left + width > grabbed.width || top + height > grabbed.height) {
    std::fprintf(stderr, "the rectangle lies outside the %dx%d grab\n", grabbed.width, grabbed.height);
    return 2;
  }
  long wrong = 0, blends = 0;
  for (int y = 0; y < grabbed.height; ++y) {
    for (int x = 0; x < grabbed.width; ++x) {
      const std::uint8_t* got = grabbed.at(x, y);
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      if (!inside) {
        wrong += got[0] != 0 || got[1] != 0 || got[2] != 0;
        continue;
      }
      const Span sx = covered(x - left, shot.width, width), sy = covered(y - top, shot.height, height);
      if (sx.last - sx.first > 1 || sy.last - sy.first > 1) {
        std::fprintf(stderr, "the rectangle is smaller than the picture\n");
        return 2;
      }
      const bool blend = sx.first != sx.last || sy.first != sy.last;
      blends += blend;
      for (int c = 0; c < 3; ++c) {
        double expected = 0.0;
        for (int j = sy.first; j <= sy.last; ++j) {
          const double share_y = j == sy.first ? sy.first_share : 1.0 - sy.first_share;
          for (int i = sx.first; i <= sx.last; ++i) {
            const double share_x = i == sx.first ? sx.first_share : 1.0 - sx.first_share;
            expected += share_x * share_y * shot.at(i, j)[c];
          }
        }
        // A copy is exact; a mix may be rounded twice (along each axis).
        if (std::abs(got[c] - expected) > (blend ? 3.0 : 0.0)) {
          if (wrong++ < 5) {
            std::fprintf(stderr, "pixel %d, %d has %d where the source pixels it covers give %.1f\n", x, y, got[c],
                         expected);
          }
          break;
        }
      }
    }
  }
  std::printf("%ld pixels wrong, %ld on a boundary between two source pixels\n", wrong, blends);
  return wrong == 0 ? 0 : 1;
}

int pixel(const char* path, int x, int y) {
  Picture picture;
  if (!read_png(path, picture, 4)) return 2;
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 2;
  const std::uint8_t* p = picture.at(x, y);
  std::printf("%d %d %d %d\n", p[0], p[1], p[2], p[3]);
  return 0;
}

int crop(const char* path, int left, int top, int width, int height, const char* out) {
  Picture picture;
  if (!read_png(path, picture)) return 2;
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > picture.width ||
      top + height > picture.height) {
    std::fprintf(stderr, "the rectangle lies outside the %dx%d picture\n", picture.width, picture.height);
    return 2;
  }
  Picture part{width, height, 3, {}};
  for (int y = top; y < top + height; ++y) {
    const std::uint8_t* row = picture.at(left, y);
    part.pixels.insert(part.pixels.end(), row, row + static_cast<std::ptrdiff_t>(width) * 3);
  }
  return write_png(out, part) ? 0 : 2;
}

// The window's 32-bit property of that name and type, at most max_items of
// it; empty when the window has none. Xlib gives 32-bit items as longs.
std::vector<unsigned long> property(Display* display, Window window, const char* name, Atom type, long max_items) {
  Atom actual_type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, max_items, False, type, &actual_type,
                         &format, &count, &remaining, &data) == Success && data != nullptr) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
    XFree(data);
  }
  return items;
}

int maximized(const char* window_text) {
  Display* display = open_display();
  if (display == nullptr) return 2;
  const Window window = std::strtoul(window_text, nullptr, 0);
  const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  int found = 0;
  for (const unsigned long atom : property(display, window, "_NET_WM_STATE", XA_ATOM, 64)) {
    found += atom == vertical || atom == horizontal;
  }
  XCloseDisplay(display);
  std::printf("%s\n", found == 2 ? "maximized" : "normal");
  return 0;
}

int destroy(const char* window_text) {
  Display* display = open_display();
  if (display == nullptr) return 2;
  XDestroyWindow(display, std::strtoul(window_text, nullptr, 0));
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int icon(const char* window_text, const char* out) {
  Display* display = open_display();
  if (display == nullptr) return 2;
  const Window window = std::strtoul(window_text, nullptr, 0);
  // Width, height, then 0xAARRGGBB pixels (the first icon).
  const std::vector<unsigned long> values = property(display, window, "_NET_WM_ICON", XA_CARDINAL, 1 << 20);
  XCloseDisplay(display);
  if (values.size() < 2) {
    std::fprintf(stderr, "the window has no icon\n");
    return 1;
  }
  Picture picture{static_cast<int>(values[0]), static_cast<int>(values[1]), 4, {}};
  if (values.size() < 2 + static_cast<std::size_t>(picture.width) * picture.height) return 1;
  for (int i = 0; i < picture.width * picture.height; ++i) {
    const unsigned long p = values[2 + i];
    for (int shift : {16, 8, 0, 24}) picture.pixels.push_back(static_cast<std::uint8_t>(p >> shift));
  }
  std::printf("%dx%d\n", picture.width, picture.height);
  return write_png(out, picture) ? 0 : 2;
}

int pointer() {
  Display* display = open_display();
  if (display == nullptr) return 2;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return 2;
  bool blank = true;
  for (int i = 0; i < image->width * image->height; ++i) blank = blank && (image->pixels[i] >> 24) == 0;
  XFree(image);
  XCloseDisplay(display);
  std::printf("%s\n", blank ? "hidden" : "shown");
  return 0;
}

int peak(const char* path, long from) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return 2;
  file.seekg(from - from % 2);
  int highest = 0;
  char bytes[2];
  while (file.read(bytes, 2)) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                                  static_cast<std::uint8_t>(bytes[1]) << 8);
    highest = std::max(highest, std::abs(static_cast<int>(sample)));
  }
  std::printf("%d\n", highest);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 4 && command == "grab") return grab(argv[2], argv[3]);
  if (argc == 4 && command == "same") return same(argv[2], argv[3]);
  const auto area_at = [&](int first) {
    return Area{std::atoi(argv[first]), std::atoi(argv[first + 1]), std::atoi(argv[first + 2]), std::atoi(argv[first + 3])};
  };
  if ((argc == 4 || argc == 8) && command == "half") {
    return compare(argv[2], argv[3], [](std::uint8_t c) { return static_cast<std::uint8_t>(c / 2); },
                   argc == 8 ? area_at(4) : Area{});
  }
  if (argc == 8 && command == "differs-inside") {
    long inside = 0;
    const int outside = compare(argv[2], argv[3], [](std::uint8_t c) { return c; }, area_at(4), &inside);
    if (outside != 0) return outside;
    if (inside == 0) std::fprintf(stderr, "the pictures are the same\n");
    return inside > 0 ? 0 : 1;
  }
  if (argc == 8 && command == "crop") {
    return crop(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), argv[7]);
  }
  if (argc == 3 && command == "maximized") return maximized(argv[2]);
  if (argc == 3 && command == "destroy") return destroy(argv[2]);
  if (argc == 8 && command == "fitted") {
    return fitted(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]));
  }
  if (argc == 5 && command == "pixel") return pixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (argc == 4 && command == "icon") return icon(argv[2], argv[3]);
  if (argc == 2 && command == "pointer") return pointer();
  if (argc == 4 && command == "peak") return peak(argv[2], std::atol(argv[3]));
  std::fprintf(stderr,
               "usage: window_probe grab|same|half|crop|differs-inside|fitted|pixel|icon|pointer|maximized|destroy|peak ..."
               " (see the source)\n");
  return 2;
}
