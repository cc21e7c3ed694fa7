// compare.cpp - picture comparisons that say where they differ.
#include "compare.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/graph.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The map printed around the first difference reaches this far each way.
constexpr int MAP_REACH = 4;

// Unchanged pixels of the difference image are dimmed to this, differing ones
// shown in this, and a frame of this surrounds them all, so that a single one
// can be found.
constexpr int DIMMED = graph::DARKGRAY;
// Besides being a colour, this marks differing pixels: the frame is placed by searching the
// difference image for it, so neither DIMMED nor black may equal it.
constexpr int DIFFERENT = graph::LIGHTRED;
constexpr int FRAME = graph::WHITE;
constexpr int FRAME_MARGIN = 3;

// Both corners are inclusive, as in the loops over a Rect here.
std::string where(Rect r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// The two maps side by side, row by row.
std::string side_by_side(const std::string& left, const std::string& right) {
  // Stops at the shorter map; both maps are made from the same rectangle, so their rows pair up.
  std::istringstream a(left), b(right);
  std::string out, row_a, row_b;
  while (std::getline(a, row_a) && std::getline(b, row_b)) out += "  " + row_a + "   " + row_b + "\n";
  return out;
}

// The order is relied on: same_picture picks the suffixes by index, and next_stem deletes files
// ending in any of them.
constexpr const char* WRITTEN[] = {"-actual.png", "-expected.png", "-difference.png"};

// A new file stem in the output folder for each failed comparison of the
// test; the pictures that earlier runs wrote there go at the first.
fs::path next_stem() {
  // Counts failures per folder for the life of the process. Zero means that this run has written
  // nothing there yet, so only then may old pictures be deleted. The first failure gets the stem
  // "1", the second "2", and the second leaves the first one's pictures alone.
  static std::map<fs::path, int> failures;
  const fs::path folder = output_folder();
  if (failures[folder] == 0) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      for (const std::string suffix : WRITTEN)
        if (name.ends_with(suffix)) fs::remove(entry.path());
    }
  }
  return folder / std::to_string(++failures[folder]);
}

// Frames the box around the differing pixels, on the pixels around them.
void frame_differences(Picture& difference, const Ink& differing) {
  // A single differing pixel at (50, 50) gives the box (47, 47)-(53, 53), a 7 x 7 outline. Near a
  // border the box may reach off the picture, so each pixel is checked with contains before it is
  // read.
  const Rect box{differing.left - FRAME_MARGIN, differing.top - FRAME_MARGIN, differing.right + FRAME_MARGIN,
                 differing.bottom + FRAME_MARGIN};
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const bool edge = x == box.left || x == box.right || y == box.top || y == box.bottom;
      if (edge && difference.contains(x, y) && difference.at(x, y) != DIFFERENT) difference.set(x, y, FRAME);
    }
  }
}

}  // namespace

// Outside a running test this is the current directory. Slashes, which parameterized tests have in
// their names, become dashes so that each test gets one folder instead of nested ones.
fs::path output_folder() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return fs::current_path();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(name.begin(), name.end(), '/', '-');
  const fs::path folder = fs::path(TORTEL_BINARY_DIR) / "test-output" / name;
  fs::create_directories(folder);
  return folder;
}

// Colours 0 to 15 go through the VGA palette. A negative value holds a 24-bit RGB colour as -1 -
// rgb: -1 is black and -65281 gives 65280, pure green. Values from 16 up come out magenta, so that
// they stand out.
void write_picture(const Picture& picture, const fs::path& path) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(3 * static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const int c = picture.at(x, y);
      if (c >= 0 && c < 16) {
        const graph::Rgb colour = graph::VGA_PALETTE[static_cast<std::size_t>(c)];
        rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
      } else {
        const int kept = c < 0 ? -1 - c : 0xFF00FF;
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(kept >> 16), static_cast<std::uint8_t>(kept >> 8),
                               static_cast<std::uint8_t>(kept)});
      }
    }
  }
  // libpng's simplified interface needs the structure zeroed and its version set before use. The
  // row stride of 0 passed below means tightly packed rows, as rgb is filled.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width());
  image.height = static_cast<png_uint_32>(picture.height());
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
}

// Counts within inclusive bounds and, unlike same_picture, does not compare the sizes first.
long differences(const Picture& a, const Picture& b, Rect region) {
  long n = 0;
  for (int y = region.top; y <= region.bottom; ++y)
    for (int x = region.left; x <= region.right; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

testing::AssertionResult same_picture(const Picture& actual, const Picture& expected) {
  return same_picture(actual, expected, expected.whole());
}

// Sizes are compared first because the loops run over the expected picture's area and read both
// pictures there. Parts of the region outside the pictures are ignored.
testing::AssertionResult same_picture(const Picture& actual, const Picture& expected, Rect region) {
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    return testing::AssertionFailure() << actual.name() << " is " << actual.width() << " x " << actual.height()
                                       << ", " << expected.name() << " " << expected.width() << " x "
                                       << expected.height();
  }
  long differing = 0;
  int first_x = 0, first_y = 0;
  Picture difference(expected.width(), expected.height(), 0, "difference");
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const bool inside = x >= region.left && x <= region.right && y >= region.top && y <= region.bottom;
      const bool differs = inside && actual.at(x, y) != expected.at(x, y);
      // Pixels outside the region are drawn dimmed too, never as different, to give context. Black
      // stays black, so shapes remain recognizable.
      difference.set(x, y, differs ? DIFFERENT : expected.at(x, y) == 0 ? 0 : DIMMED);
      // The post-increment is zero only at the first difference, which in this scan is the
      // leftmost one in the topmost differing row.
      if (differs && differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  // Returning before next_stem means that a passing comparison writes no files, takes no number
  // and deletes no older pictures.
  if (differing == 0) return testing::AssertionSuccess();
  // Must follow the whole scan, since the box depends on every differing pixel.
  frame_differences(difference, ink(difference, DIFFERENT));

  const fs::path stem = next_stem();
  const fs::path written[] = {stem.string() + WRITTEN[0], stem.string() + WRITTEN[1], stem.string() + WRITTEN[2]};
  write_picture(actual, written[0]);
  write_picture(expected, written[1]);
  write_picture(difference, written[2]);
  // A 9 x 9 area. For a first difference at (0, 0) it starts at (-4, -4), and the part off the
  // picture prints as '-'.
  const Rect around{first_x - MAP_REACH, first_y - MAP_REACH, first_x + MAP_REACH, first_y + MAP_REACH};
  return testing::AssertionFailure()
         << differing << " pixels of " << where(region) << " differ between " << actual.name() << " and "
         << expected.name() << "; the first at (" << first_x << ", " << first_y << "): " << actual.at(first_x, first_y)
         << " instead of " << expected.at(first_x, first_y) << ".\n"
         << "Around it, " << where(around) << ", actual and expected ('.' black, hex digits for colours, '-' off "
         << "the picture):\n"
         << side_by_side(pixel_map(actual, around), pixel_map(expected, around)) << "Written: " << written[0].string()
         << ", " << written[1].filename().string() << ", " << written[2].filename().string();
}

}  // namespace test_support
