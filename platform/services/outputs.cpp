// outputs.cpp - checking, creating and writing the places the options write to.
#include "platform/services/outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/host.h"

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PARTIAL_SUFFIX = ".part";
// Names tried for a partial file before giving up: PATH.part, then PATH.PID-N.part.
constexpr int PARTIAL_NAMES = 100;

fs::path full(const std::string& path) { return fs::absolute(fs::path(path)).lexically_normal(); }

// The path with the links of its existing part resolved, to compare folders.
fs::path resolved(const std::string& path) {
  std::error_code error;
  const fs::path result = fs::weakly_canonical(full(path), error);
  return error ? full(path) : result;
}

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

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The number written in decimal as the whole text, if it is one (at most nine digits).
std::optional<std::int64_t> decimal(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), digit)) return std::nullopt;
  std::int64_t number = 0;
  for (const char c : text) number = number * 10 + (c - '0');
  return number;
}

// Whether the pictures of that extension take that name, or its partial file.
bool is_shot_name(std::string_view name, std::string_view extension) {
  if (ends_with(name, PARTIAL_SUFFIX)) name.remove_suffix(PARTIAL_SUFFIX.size());
  if (!ends_with(name, extension)) return false;
  if (name == final_shot_name(extension)) return true;
  const std::string_view stem = name.substr(0, name.size() - extension.size());
  if (const auto n = decimal(stem); n && *n >= 1) return numbered_shot_name(static_cast<int>(*n), extension) == name;
  if (extension != PNG_EXTENSION || stem.rfind("at-", 0) != 0) return false;
  const auto ms = decimal(stem.substr(3));
  return ms && timed_shot_name(*ms) == name;
}

// A folder the options fill with pictures: --shots (PNG) or --svg (SVG).
struct PictureFolder {
  std::string option;
  std::string dir;
  std::string_view extension;
};

std::vector<PictureFolder> picture_folders(const Options& options) {
  std::vector<PictureFolder> folders;
  if (!options.shots_dir.empty()) folders.push_back({"--shots", options.shots_dir, PNG_EXTENSION});
  if (!options.svg_dir.empty()) folders.push_back({"--svg", options.svg_dir, SVG_EXTENSION});
  return folders;
}

void check_folder(const PictureFolder& folder) {
  const fs::path path = full(folder.dir);
  if (fs::exists(status_of(path))) {
    if (!fs::is_directory(status_of(path))) {
      throw host::UsageError(folder.option + ": " + quoted(folder.dir) + " is not a folder");
    }
    if (access(path.c_str(), W_OK | X_OK) != 0) {
      throw host::UsageError(folder.option + ": cannot write to the folder " + quoted(folder.dir) + ": " +
                             std::strerror(errno));
    }
    return;
  }
  fs::path deepest = path.parent_path();
  while (!fs::exists(status_of(deepest)) && deepest != deepest.parent_path()) deepest = deepest.parent_path();
  if (const int error = folder_refuses(deepest)) {
    throw host::UsageError(folder.option + ": cannot create the folder " + quoted(folder.dir) + ": " +
                           std::strerror(error));
  }
}

// Whether the path is the folder or one of its parents.
bool holds(const fs::path& path, const fs::path& folder) {
  return std::mismatch(path.begin(), path.end(), folder.begin(), folder.end()).first == path.end();
}

// A picture folder inside the other one must not take, on its way, a name
// that the other's pictures take: one would replace or block the other.
void check_nesting(const PictureFolder& inner, const PictureFolder& outer) {
  const auto folder_path = [](const std::string& dir) {
    const fs::path path = resolved(dir);
    return path.filename().empty() ? path.parent_path() : path;  // "DIR/"
  };
  const fs::path inside = folder_path(inner.dir);
  const fs::path around = folder_path(outer.dir);
  if (inside == around || !holds(around, inside)) return;
  const fs::path taken = *std::next(inside.begin(), std::distance(around.begin(), around.end()));
  if (is_shot_name(taken.string(), outer.extension)) {
    throw host::UsageError(inner.option + ": the folder " + quoted(inner.dir) + " takes " + quoted(taken.string()) +
                           ", a name the pictures of " + outer.option + " take");
  }
}

void check_wav(const std::string& file, const std::vector<PictureFolder>& folders) {
  const fs::path path = full(file);
  const fs::file_status status = status_of(path);
  if (fs::is_directory(status)) throw host::UsageError("--wav: " + quoted(file) + " is a folder");
  bool in_pictures = false;  // in a folder that check_folder found writable or makeable
  for (const PictureFolder& folder : folders) {
    if (holds(path, full(folder.dir))) {
      throw host::UsageError("--wav: " + quoted(file) + " is on the way to the " + folder.option + " folder");
    }
    if (resolved(file).parent_path() != resolved(folder.dir)) continue;
    in_pictures = true;
    if (is_shot_name(path.filename().string(), folder.extension)) {
      throw host::UsageError("--wav: " + quoted(file) + " is a name the pictures of " + folder.option + " take");
    }
  }
  // A new name or a regular file is written beside it and renamed (wav.h).
  std::error_code ignored;
  const fs::file_status itself = fs::symlink_status(path, ignored);
  int error = 0;
  if (fs::exists(status) && access(path.c_str(), W_OK) != 0) {
    error = errno;
  } else if (!in_pictures && (!fs::exists(itself) || fs::is_regular_file(itself))) {
    error = folder_refuses(path.parent_path());
  }
  if (error != 0) throw host::UsageError("--wav: cannot write " + file + ": " + std::strerror(error));
}

// The folders made for the pictures, outermost first; removed again unless kept.
class MadeFolders {
 public:
  ~MadeFolders() {
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) rmdir(folder->c_str());  // only if still empty
  }

  // Makes the folder and the parents it lacks; throws host::StartupError.
  void make(const PictureFolder& picture_folder) {
    std::vector<fs::path> missing;
    fs::path innermost = full(picture_folder.dir);
    if (innermost.filename().empty()) innermost = innermost.parent_path();  // "DIR/"
    for (fs::path folder = innermost; !fs::exists(status_of(folder)); folder = folder.parent_path()) {
      missing.push_back(folder);
      if (folder == folder.parent_path()) break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
      if (mkdir(folder->c_str(), 0777) == 0) {
        made_.push_back(*folder);
        continue;
      }
      const int error = errno;
      if (error != EEXIST || !fs::is_directory(status_of(*folder))) {  // not made meanwhile by another run
        throw host::StartupError(picture_folder.option + ": cannot create the folder " + quoted(picture_folder.dir) +
                                 ": " + std::strerror(error));
      }
    }
  }

  void keep() { made_.clear(); }

 private:
  std::vector<fs::path> made_;
};

// Tells when the folder already holds pictures that this run may replace.
void warn_of_earlier_pictures(const PictureFolder& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.dir, error)) {
    if (is_shot_name(entry.path().filename().string(), folder.extension)) {
      std::cerr << folder.option << ": the folder " << quoted(folder.dir) << " already holds pictures (such as "
                << entry.path().filename().string() << "): this run replaces those of the names it writes\n";
      return;
    }
  }
}

}  // namespace

std::string numbered_shot_name(int n, std::string_view extension) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", n);
  return number + std::string(extension);
}

std::string final_shot_name(std::string_view extension) { return "final" + std::string(extension); }

std::string timed_shot_name(std::int64_t ms) { return "at-" + std::to_string(ms) + std::string(PNG_EXTENSION); }

void check_outputs(const Options& options) {
  const std::vector<PictureFolder> folders = picture_folders(options);
  for (const PictureFolder& folder : folders) {
    check_folder(folder);
    for (const PictureFolder& other : folders) check_nesting(folder, other);
  }
  if (!options.wav_path.empty()) check_wav(options.wav_path, folders);
}

std::unique_ptr<WavWriter> create_outputs(const Options& options, std::int64_t now_us) {
  const std::vector<PictureFolder> pictures = picture_folders(options);
  MadeFolders folders;
  for (const PictureFolder& folder : pictures) folders.make(folder);
  std::unique_ptr<WavWriter> wav;
  if (!options.wav_path.empty()) {
    try {
      wav = std::make_unique<WavWriter>(options.wav_path, now_us);
    } catch (const std::runtime_error& error) {
      throw host::StartupError(std::string("--wav: ") + error.what());
    }
  }
  folders.keep();
  for (const PictureFolder& folder : pictures) warn_of_earlier_pictures(folder);
  return wav;
}

// --- partial files ----------------------------------------------------------

namespace {
// The name a file is written under until it is whole: the file's own name with
// the suffix, or, when that is taken, with this process's number and the attempt too.
std::string partial_name(const std::string& path, int attempt) {
  std::string name = path;
  if (attempt > 0) {
    name += '.';
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(attempt);
  }
  name += PARTIAL_SUFFIX;
  return name;
}
}  // namespace

PartialFile::PartialFile(std::string path) : path_(std::move(path)) {
  int error = EEXIST;
  for (int attempt = 0; attempt < PARTIAL_NAMES && error == EEXIST; ++attempt) {
    partial_path_ = partial_name(path_, attempt);
    fd_ = open(partial_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = fd_ < 0 ? errno : 0;
  }
  struct stat info {};
  if (fd_ >= 0 && fstat(fd_, &info) != 0) {
    error = errno;
    unlink(partial_path_.c_str());  // just made, and not yet given to anyone
    close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) throw std::system_error(error, std::generic_category(), "cannot create " + partial_path_);
  device_ = info.st_dev;
  inode_ = info.st_ino;
}

PartialFile::~PartialFile() {
  if (fd_ >= 0) close(fd_);
  if (!renamed_ && still_ours()) unlink(partial_path_.c_str());
}

int PartialFile::release_fd() { return std::exchange(fd_, -1); }

bool PartialFile::still_ours() const {
  struct stat info {};
  return lstat(partial_path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

bool PartialFile::rename_to_final() {
  if (!still_ours()) {
    errno = ENOENT;  // removed or replaced meanwhile: nothing of ours to rename
    return false;
  }
  if (std::rename(partial_path_.c_str(), path_.c_str()) != 0) return false;
  renamed_ = true;
  return true;
}

bool write_whole_file(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                      std::string* error) {
  std::unique_ptr<PartialFile> partial;
  try {
    partial = std::make_unique<PartialFile>(path);
  } catch (const std::system_error& failure) {
    *error = failure.code().message();
    return false;
  }
  std::FILE* file = fdopen(partial->fd(), "wb");
  if (file == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  partial->release_fd();
  const bool written = write(file, error);
  const int close_error = std::fclose(file) == 0 ? 0 : errno;
  if (!written) return false;
  if (close_error != 0) {
    *error = std::strerror(close_error);
    return false;
  }
  if (!partial->rename_to_final()) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace services
