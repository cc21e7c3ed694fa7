// shot.h - a screen shot PNG read back as the VGA colour numbers it shows, so
// tests can check what a user saw pixel by pixel.
#pragma once

#include <string>
#include <vector>

namespace test_support {

class Shot {
 public:
  // Reads the PNG; throws std::runtime_error naming the file when it cannot.
  static Shot load(const std::string& path);
  const std::string& path() const { return path_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The colour number at (x, y), -1 for a colour outside the 16-colour palette;
  // throws std::out_of_range outside the picture.
  int at(int x, int y) const;

 private:
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  std::vector<int> colours_;
};

}  // namespace test_support
