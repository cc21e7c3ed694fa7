// wav.h - records the speaker's output as a 16-bit mono 44.1 kHz WAV file.
//
// The tone is rendered sample by sample against the program time at which each
// sound/nosound happened, so the file is timed by the clock in use (exactly, in
// headless mode). Samples stream to the file as they are made; finish() writes
// the final sizes into the header.
//
// A file of that name appears only complete: the recording is written as
// NAME.part (outputs.h: new, never through a link) and renamed to NAME by
// finish(), so a killed run, or two runs on one name, never leave a file whose
// header does not tell what it holds. A path that is a link, a device or a
// pipe (/dev/stdout, a FIFO) is written to as it is: it stays what it is.
//
// Nothing is lost silently. A WAV file holds at most FORMAT_LIMIT_BYTES of
// samples (its sizes are 32-bit, about 13.5 hours): the recording stops there,
// with one warning, and the header tells exactly what the file holds. A write
// that fails (a full disk, a file size limit, a pipe whose reader left) is
// told on stderr with the file's name and the system's reason, and recording
// stops; finish() then cuts the file to the samples that reached it and writes
// their sizes, or, when that fails too (or closing or renaming fails), removes
// the partial file, so that no file claims what it does not hold. A path
// written to as it is is never removed, and its failure told once.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/tone.h"

namespace services {

class PartialFile;

// The system calls the writer makes, so that tests can make any of them fail.
struct FileCalls {
  ssize_t (*write)(int fd, const void* data, std::size_t size) = ::write;
  ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t offset) = ::pwrite;
  int (*ftruncate)(int fd, off_t size) = ::ftruncate;
  int (*close)(int fd) = ::close;
};

class WavWriter {
 public:
  static constexpr std::size_t HEADER_BYTES = 44;
  // The most sample bytes whose sizes the 32-bit fields of the header hold.
  static constexpr std::uint64_t FORMAT_LIMIT_BYTES = (0xFFFFFFFFull - (HEADER_BYTES - 8)) & ~1ull;

  // Creates the partial file (or opens the device or pipe) and writes a header
  // for no samples; throws std::runtime_error naming the file and the reason
  // when it cannot be created or opened (an open interrupted by a signal
  // included). A header that
  // cannot be written is a failed write: told, and the run goes on silent.
  // limit_bytes (rounded down to whole samples) stops the recording earlier
  // than the format's limit.
  WavWriter(const std::string& path, std::int64_t start_us, std::uint64_t limit_bytes = FORMAT_LIMIT_BYTES,
            FileCalls calls = {});
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // The speaker changes to hz (0: silent) at program time now_us.
  void tone(unsigned hz, std::int64_t now_us);
  // Renders up to now_us, completes the header, closes the file and gives it
  // its name.
  void finish(std::int64_t now_us);
  // A write, seek, close or rename failed: the file lacks part of the
  // recording, or is not written (told on stderr).
  bool failed() const { return failed_; }

 private:
  void render_until(std::int64_t now_us);
  // Writes the buffer out; false (and the failure told) when it cannot.
  bool flush();
  // Tells the failure of an operation on the file, once.
  void fail(const char* what, int error);
  // Whole samples that reached the file.
  std::uint64_t samples_kept() const;
  // Cuts the file to the samples it holds and writes the header for them;
  // false (and the failure told) when it cannot.
  bool complete_file();
  bool close_file();

  std::string path_;
  FileCalls calls_;
  std::unique_ptr<PartialFile> partial_;  // none for a path written to as it is
  int fd_ = -1;
  bool regular_ = false;
  std::int64_t start_us_;
  std::uint64_t limit_samples_;
  std::uint64_t samples_ = 0;        // rendered
  std::uint64_t written_bytes_ = 0;  // that reached the file, header first
  bool failed_ = false;
  bool limit_told_ = false;
  std::vector<std::uint8_t> buffer_;
  backend::SquareWave wave_;
};

}  // namespace services
