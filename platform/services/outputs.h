// outputs.h - the files and folders the options write to: checked before
// anything is created, so that a refused run leaves nothing behind; created
// all or none at start-up; and written under a partial name that must be new,
// so that a file of its final name is always whole and no link is followed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/options.h"
#include "platform/services/wav.h"

namespace services {

// The pictures' extensions: PNG for --shots, SVG for --svg.
inline constexpr std::string_view PNG_EXTENSION = ".png";
inline constexpr std::string_view SVG_EXTENSION = ".svg";

// The names of the pictures in their folder: the one of the n-th key read
// (0001.png, 0001.svg), the one at the end (final.png, final.svg), and the
// one of --shot-at MS (PNG only).
std::string numbered_shot_name(int n, std::string_view extension = PNG_EXTENSION);
std::string final_shot_name(std::string_view extension = PNG_EXTENSION);
std::string timed_shot_name(std::int64_t ms);

// Checks, creating nothing, that the outputs of the options can be written:
// the --shots and --svg folders exist or can be made (no part of their paths
// is a file, the deepest existing folder is writable); the --wav file is no
// folder, is not a name the pictures of either write (or their partial
// files), and can be written, in an existing writable folder or in a folder
// of the pictures. Throws host::UsageError naming the option, the path and
// the reason.
void check_outputs(const Options& options);

// Creates, after check_outputs, the --shots and --svg folders with the parents
// they lack and then the --wav recording (nullptr without --wav), or none of
// them: when one cannot be created (the system refuses: a full disk, an
// interrupted open) what was made is removed again and host::StartupError
// names the option, the path and the reason. Warns on stderr when a folder
// already holds pictures: those of this run replace them.
std::unique_ptr<WavWriter> create_outputs(const Options& options, std::int64_t now_us);

// A file being written as PATH.part, renamed to PATH once it is complete. The
// partial file is created new, never through a link (O_CREAT | O_EXCL |
// O_NOFOLLOW); when something already has that name (a link, a folder, the
// partial file of a killed or concurrent run) it is left alone and the file is
// written as PATH.PID-N.part instead. Only the file this object created is
// renamed or removed: a file put in its place meanwhile is not touched.
class PartialFile {
 public:
  // Throws std::system_error with the system's reason when it cannot be created.
  explicit PartialFile(std::string path);
  // Closes the file if still open and removes it unless it was renamed.
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  const std::string& path() const { return path_; }
  const std::string& partial_path() const { return partial_path_; }
  // The open file; -1 once released.
  int fd() const { return fd_; }
  // Hands the open file to the caller, who closes it.
  int release_fd();
  // Renames the complete file to its final name; false with errno set when it
  // cannot (the partial file is then removed by the destructor).
  bool rename_to_final();

 private:
  // The partial file is still the one created here.
  bool still_ours() const;

  std::string path_;
  std::string partial_path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool renamed_ = false;
};

// Writes a file through a PartialFile: write() fills the stream (false with
// the reason in *error when it cannot), which is then closed and renamed to
// path. False with the reason in *error when any step fails; nothing of the
// attempt then stays.
bool write_whole_file(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                      std::string* error);

}  // namespace services
