// svg_picture.cpp - rasterising SVG pictures with rsvg-convert and comparing
// them with the screen. Where the strokes are comes from the picture itself:
// its stroked shapes alone, in white on black, rendered the same way.
#include "svg_picture.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "compare.h"
#include "platform/graph.h"
#include "shot.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Runs a shell command; its exit status, with what it printed in *output.
int run(const std::string& command, std::string* output) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The attribute name="..." of an element's line set to the value.
std::string with_attribute(std::string line, const std::string& name, const std::string& value) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return line;
  const std::size_t end = line.find('"', at + key.size());
  return line.replace(at + key.size(), end - at - key.size(), value);
}

// A colour no screen shows, under the strokes.
constexpr int NOT_A_STROKE = outside_palette(0x12, 0x34, 0x56);

// The picture with only its stroked shapes, on NOT_A_STROKE: every group of
// strokes and every element that has a stroke of its own.
std::string strokes_only(const std::string& svg) {
  std::istringstream lines(svg);
  std::string line, out;
  bool in_strokes = false;
  const auto starts = [&](const char* prefix) { return line.rfind(prefix, 0) == 0; };
  while (std::getline(lines, line)) {
    const bool opens = starts("<g fill=\"none\" stroke=");
    const bool own_stroke = starts("<path fill=") && line.find(" stroke=") != std::string::npos;
    const bool frame = starts("<?xml") || starts("<svg") || starts("</svg") || starts("<defs") || starts("</defs") ||
                       starts("<clipPath") || starts("<rect width=");
    if (opens) in_strokes = true;
    if (in_strokes || own_stroke)
      out += with_attribute(line, "fill", "none") + "\n";
    else if (starts("<rect width="))
      out += with_attribute(line, "fill", "#123456") + "\n";
    else if (frame)
      out += line + "\n";
    if (in_strokes && line == "</g>") in_strokes = false;
  }
  return out;
}

// Whether the colour is at most reach pixels away from (x, y) in each direction.
bool has_within(const Picture& picture, int x, int y, int colour, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (picture.contains(x + dx, y + dy) && picture.at(x + dx, y + dy) == colour) return true;
  return false;
}

bool has_within_one(const Picture& picture, int x, int y, int colour) { return has_within(picture, x, y, colour, 1); }

// How many colours other than black are at most one pixel away from (x, y).
int colours_around(const Picture& picture, int x, int y) {
  std::set<int> colours;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (picture.contains(x + dx, y + dy) && picture.at(x + dx, y + dy) != 0) colours.insert(picture.at(x + dx, y + dy));
  return static_cast<int>(colours.size());
}

// The pixels at most one away from (x, y), inside the picture.
Rect around(const Picture& picture, int x, int y) {
  return {std::max(0, x - 1), std::max(0, y - 1), std::min(picture.width() - 1, x + 1), std::min(picture.height() - 1, y + 1)};
}

}  // namespace

std::string read_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

long occurrences(const std::string& text, const std::string& word) {
  long n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

Picture render_svg(const std::string& svg_path, int scale) {
  const std::string png = svg_path + ".rendered-" + std::to_string(scale) + ".png";
  std::string output;
  const std::string zoom = std::to_string(scale);
  if (run("rsvg-convert --zoom " + zoom + " -o " + quoted(png) + " " + quoted(svg_path), &output) != 0)
    throw std::runtime_error("rsvg-convert cannot render " + svg_path + ": " + output);
  Picture picture = Shot::load(png);
  fs::remove(png);
  return picture;
}

testing::AssertionResult well_formed(const std::string& svg_path) {
  std::string output;
  if (run("xmllint --noout " + quoted(svg_path), &output) == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << svg_path << " is not well-formed: " << output;
}

testing::AssertionResult shows(const std::string& svg_path, const Picture& expected) {
  const Picture rendered = render_svg(svg_path);
  if (rendered.width() != expected.width() || rendered.height() != expected.height())
    return testing::AssertionFailure() << svg_path << " renders " << rendered.width() << " x " << rendered.height()
                                       << ", the screen is " << expected.width() << " x " << expected.height();
  const std::string strokes_path = svg_path + ".strokes.svg";
  std::ofstream(strokes_path) << strokes_only(read_text(svg_path));
  const Picture strokes = render_svg(strokes_path);
  fs::remove(strokes_path);

  long exact_faults = 0, stroke_faults = 0;
  Rect first{0, 0, -1, -1};
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const int want = expected.at(x, y), got = rendered.at(x, y);
      if (want == got) continue;
      // A stroke may have moved by a pixel: a stroke rendered here has its
      // colour beside this pixel on the screen; where none is rendered, the
      // screen's stroke pixel has its colour beside it in the rendering.
      const bool stroke_here = strokes.at(x, y) != NOT_A_STROKE;
      const bool near_stroke = stroke_here || !all(strokes, NOT_A_STROKE, around(strokes, x, y));
      const bool moved = stroke_here ? has_within_one(expected, x, y, got) : has_within_one(rendered, x, y, want);
      // Where strokes cross or touch, the one rendered here may be one the
      // screen shows under the other: the other is rendered beside this
      // pixel, or this one is on the screen a pixel further on.
      const bool crossing = stroke_here && (has_within_one(rendered, x, y, want) || has_within(expected, x, y, got, 2));
      // Where three strokes or more meet (circles touching at one point),
      // the screen shows the last of them and the others may be hidden
      // further on.
      const bool knot = stroke_here && colours_around(expected, x, y) >= 3;
      if (near_stroke && (moved || crossing || knot)) continue;
      ++(near_stroke ? stroke_faults : exact_faults);
      if (first.right < first.left) first = {std::max(0, x - 4), std::max(0, y - 4), x + 4, y + 4};
    }
  }
  if (exact_faults == 0 && stroke_faults == 0) return testing::AssertionSuccess();
  const std::string name = fs::path(svg_path).stem().string();
  write_picture(rendered, output_folder() / (name + "-rendered.png"));
  first.right = std::min(first.right, expected.width() - 1);
  first.bottom = std::min(first.bottom, expected.height() - 1);
  return testing::AssertionFailure() << svg_path << ": " << exact_faults << " pixels away from strokes differ, and "
                                     << stroke_faults << " near strokes are more than a pixel off; around the first, ("
                                     << first.left + 4 << ", " << first.top + 4 << "), the rendering:\n"
                                     << pixel_map(rendered, first) << "and the screen:\n"
                                     << pixel_map(expected, first);
}

}  // namespace test_support
