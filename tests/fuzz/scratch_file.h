// scratch_file.h - the one scratch file of a fuzz target's process, in the
// temporary folder, removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// TMPDIR/STEM-PID.EXTENSION; the name given at the first call holds for the process.
inline const std::string& scratch_file(const std::string& stem, const std::string& extension) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + extension)).string();
  // Registered after the path is made, so it runs before the path goes.
  static const int removed_at_exit = std::atexit([] { std::remove(path.c_str()); });
  (void)removed_at_exit;
  return path;
}

}  // namespace fuzz
