// outputs.cpp - checking and creating the places the options write to.
#include "platform/services/outputs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/host.h"

namespace services {

namespace fs = std::filesystem;

namespace {

fs::path full(const std::string& path) { return fs::absolute(fs::path(path)).lexically_normal(); }

fs::file_status status_of(const fs::path& path) {
  std::error_code ignored;
  return fs::status(path, ignored);  // a path through a file reads as not found
}

// 0 when a file can be made in the folder, else the system's reason.
int folder_refuses(const fs::path& folder) {
  if (!fs::exists(status_of(folder))) return ENOENT;
  if (!fs::is_directory(status_of(folder))) return ENOTDIR;
  return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

void check_shots(const std::string& dir, const std::string& option = "--shots") {
  const fs::path path = full(dir);
  if (fs::exists(status_of(path))) {
    if (!fs::is_directory(status_of(path))) throw host::UsageError(option + ": " + quoted(dir) + " is not a folder");
    if (access(path.c_str(), W_OK | X_OK) != 0) {
      throw host::UsageError(option + ": cannot write to the folder " + quoted(dir) + ": " + std::strerror(errno));
    }
    return;
  }
  fs::path deepest = path.parent_path();
  while (!fs::exists(status_of(deepest)) && deepest != deepest.parent_path()) deepest = deepest.parent_path();
  if (const int error = folder_refuses(deepest)) {
    throw host::UsageError(option + ": cannot create the folder " + quoted(dir) + ": " + std::strerror(error));
  }
}

// Whether the path is the folder or one of its parents.
bool holds(const fs::path& path, const fs::path& folder) {
  return std::mismatch(path.begin(), path.end(), folder.begin(), folder.end()).first == path.end();
}

void check_wav(const std::string& file, const std::string& shots_dir) {
  const fs::path path = full(file);
  const fs::file_status status = status_of(path);
  if (fs::is_directory(status)) throw host::UsageError("--wav: " + quoted(file) + " is a folder");
  if (!shots_dir.empty() && holds(path, full(shots_dir))) {
    throw host::UsageError("--wav: " + quoted(file) + " is on the way to the --shots folder");
  }
  int error = 0;
  if (fs::exists(status)) {
    if (access(path.c_str(), W_OK) != 0) error = errno;
  } else if (shots_dir.empty() || path.parent_path() != full(shots_dir)) {
    error = folder_refuses(path.parent_path());
  }
  if (error != 0) throw host::UsageError("--wav: cannot write " + file + ": " + std::strerror(error));
}

}  // namespace

void check_outputs(const Options& options) {
  if (!options.shots_dir.empty()) check_shots(options.shots_dir);
  if (!options.svg_dir.empty()) check_shots(options.svg_dir, "--svg");
  if (!options.wav_path.empty()) check_wav(options.wav_path, options.shots_dir);
}

void create_shots_folder(const std::string& dir, const std::string& option) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) throw host::UsageError(option + ": cannot create the folder " + quoted(dir) + ": " + error.message());
}

}  // namespace services
