// demo_run.h - runs tortdemo headless as a user would, with a key script, and
// reads back what it showed: exit code, console output and the screen shots
// taken at each key read, as VGA colour numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demotest {

// A shot read back from its PNG: one VGA colour number per pixel (-1 for a
// colour outside the 16-colour palette).
class Shot {
 public:
  static Shot load(const std::string& path);
  const std::string& path() const { return path_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int at(int x, int y) const;

 private:
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  std::vector<int> colours_;
};

// A rectangle of screen pixels, corners included.
struct Rect {
  int left, top, right, bottom;
};

// How many pixels of the region have the colour.
long count(const Shot& shot, int colour, Rect region);
// True when every pixel of the region has the colour.
bool all(const Shot& shot, int colour, Rect region);
// The smallest rectangle holding the region's pixels of that colour, if any.
std::optional<Rect> bounds(const Shot& shot, int colour, Rect region);
// True when the outline of the rectangle (its four edges) has the colour.
bool outline(const Shot& shot, int colour, Rect box);

struct Run {
  int exit_code = -1;
  std::string out;    // standard output
  std::string err;    // standard error
  std::string shots;  // the folder of the shots
  std::vector<std::string> shot_names;  // sorted: 0001.png, ..., final.png

  // The shot taken at the n-th key read (1-based).
  Shot shot(int n) const;
  Shot final_shot() const;
  // How many numbered shots (key reads) there are.
  int key_reads() const;
};

// Runs tortdemo --headless --speed max --shots DIR --keys @FILE with the key
// script and the extra options. name keeps the runs of a test apart.
Run run_demo(const std::string& name, const std::string& keys, const std::vector<std::string>& options = {});

// A key script that answers n prompts with a plain key.
std::string answers(int n);

}  // namespace demotest
