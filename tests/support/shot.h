// shot.h - a screen shot PNG read back as the VGA colour numbers it shows, so
// tests can check what a user saw pixel by pixel.
#pragma once

#include <string>
#include <utility>

#include "picture.h"

namespace test_support {

class Shot : public Picture {
 public:
  Shot() = default;
  // Reads the PNG; throws std::runtime_error naming the file when it cannot.
  static Shot load(const std::string& path);
  const std::string& path() const { return name(); }

 private:
  explicit Shot(Picture picture) : Picture(std::move(picture)) {}
};

}  // namespace test_support
