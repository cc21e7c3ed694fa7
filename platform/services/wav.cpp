// wav.cpp - the WAV recorder of the speaker. Writes through plain file
// descriptors, so that it knows to the byte what reached the file.
#include "platform/services/wav.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "platform/services/outputs.h"

namespace services {

namespace {

constexpr std::uint32_t RATE = backend::SquareWave::SAMPLE_RATE;
// Even, like the two bytes of each sample, so the buffer hits this size exactly and render_until
// can test for equality.
constexpr std::size_t BUFFER_BYTES = 1 << 16;

// Low byte first, as WAV files require whatever the machine's byte order. The pointer is taken by
// reference, so successive calls fill the header in sequence.
void put16(std::uint8_t*& out, std::uint32_t value) {
  *out++ = static_cast<std::uint8_t>(value & 0xFF);
  *out++ = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
void put32(std::uint8_t*& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}
void put_tag(std::uint8_t*& out, const char* tag) {
  std::memcpy(out, tag, 4);
  out += 4;
}

// The header of a file holding that many samples (at most FORMAT_LIMIT_BYTES / 2).
std::array<std::uint8_t, WavWriter::HEADER_BYTES> header_for(std::uint64_t samples) {
  const auto data_bytes = static_cast<std::uint32_t>(samples * 2);
  std::array<std::uint8_t, WavWriter::HEADER_BYTES> header{};
  std::uint8_t* out = header.data();
  put_tag(out, "RIFF");
  // The RIFF size leaves out the tag and the size field itself, 8 bytes. One second is 44100
  // samples: 88200 data bytes and a RIFF size of 88236.
  put32(out, static_cast<std::uint32_t>(WavWriter::HEADER_BYTES - 8) + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, 16);        // size of the format chunk
  put16(out, 1);         // PCM
  put16(out, 1);         // mono
  put32(out, RATE);
  put32(out, RATE * 2);  // bytes per second
  put16(out, 2);         // bytes per sample frame
  put16(out, 16);        // bits per sample
  put_tag(out, "data");
  put32(out, data_bytes);
  return header;
}

// Seconds of sound in that many samples, for messages.
std::string seconds(std::uint64_t samples) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(samples) / RATE);
  return text;
}

// Writes all the bytes, or as many as it can; the count written goes to *done.
bool write_all(const FileCalls& calls, int fd, const std::uint8_t* data, std::size_t size, std::size_t* done) {
  *done = 0;
  while (*done < size) {
    const ssize_t n = calls.write(fd, data + *done, size - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno and could repeat forever, so it counts as an I/O error.
      if (n == 0) errno = EIO;
      return false;
    }
    *done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

WavWriter::WavWriter(const std::string& path, std::int64_t start_us, std::uint64_t limit_bytes, FileCalls calls)
    : path_(path),
      calls_(calls),
      start_us_(start_us),
      limit_samples_(std::min(limit_bytes, FORMAT_LIMIT_BYTES) / 2) {
  struct stat info {};
  // lstat looks at the link itself, not its target, so a link takes this branch and is written
  // through. A path that does not exist yet takes the other one.
  if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  } else {
    try {
      partial_ = std::make_unique<PartialFile>(path);
    } catch (const std::system_error& error) {
      throw std::runtime_error(error.what());
    }
    // From here on this class closes the descriptor, while partial_ keeps charge of the file's
    // name: renaming it or removing it.
    fd_ = partial_->release_fd();
  }
  // Asked of the open descriptor, so a link to an ordinary file counts as regular and can be cut
  // later, while a pipe or device cannot.
  regular_ = fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  buffer_.reserve(BUFFER_BYTES);
  const auto header = header_for(0);
  buffer_.assign(header.begin(), header.end());
  // The result is not needed: a failure sets failed_, and rendering then does nothing.
  flush();
}

WavWriter::~WavWriter() { close_file(); }  // the partial file of an unfinished recording goes with partial_

void WavWriter::tone(unsigned hz, std::int64_t now_us) {
  // The time up to now_us still belongs to the old tone, so it must be rendered before the
  // frequency changes.
  render_until(now_us);
  wave_.set_frequency(hz);
}

void WavWriter::finish(std::int64_t now_us) {
  // A second call ends here, since the first one closed the descriptor.
  if (fd_ < 0) return;
  render_until(now_us);
  flush();
  const bool complete = complete_file();
  // Called outside the && below so that the descriptor is closed even when completing failed.
  // Closing comes before the rename because close can still report a lost write.
  const bool closed = close_file();
  bool kept = complete && closed;
  if (kept && partial_ && !partial_->rename_to_final()) {
    fail("complete", errno);
    kept = false;
  }
  // Remembered now because the reset below empties partial_. A path written to as it is gets no
  // closing message beyond the failure already told.
  const bool named_when_complete = partial_ != nullptr;
  partial_.reset();  // removes the partial file unless it was renamed
  if (!failed_ || !named_when_complete) return;
  if (kept) {
    std::cerr << path_ << " holds the first " << seconds(samples_kept()) << " of the recording\n";
  } else {
    std::cerr << path_ << " is not written: the recording could not be completed\n";
  }
}

void WavWriter::render_until(std::int64_t now_us) {
  if (fd_ < 0 || failed_ || now_us <= start_us_) return;
  // Counted from the start of the recording each time, so rounding errors never add up: 1 ms gives
  // 44 samples, 2 ms gives 88 and 10 ms gives 441.
  const double due = std::round((static_cast<double>(now_us) - static_cast<double>(start_us_)) * RATE / 1e6);
  // Compared as doubles before the cast, so the target never exceeds the limit.
  const std::uint64_t target = due < static_cast<double>(limit_samples_) ? static_cast<std::uint64_t>(due) : limit_samples_;
  for (; samples_ < target; ++samples_) {
    const auto sample = static_cast<std::int16_t>(std::lround(wave_.next() * 32767.0));
    const auto bits = static_cast<std::uint16_t>(sample);
    buffer_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    buffer_.push_back(static_cast<std::uint8_t>(bits >> 8));
    if (buffer_.size() == BUFFER_BYTES && !flush()) return;
  }
  // A recording that ends exactly at the limit has lost nothing and gets no warning.
  if (samples_ == limit_samples_ && due > static_cast<double>(limit_samples_) && !limit_told_) {
    limit_told_ = true;
    std::cerr << path_ << ": the recording stops at " << seconds(limit_samples_)
              << ", the longest a WAV file can hold\n";
  }
}

bool WavWriter::flush() {
  if (failed_) return false;
  std::size_t done = 0;
  const bool ok = write_all(calls_, fd_, buffer_.data(), buffer_.size(), &done);
  // Saved at once, before later calls can change errno.
  const int error = errno;
  // Counts the bytes of a failed write that still got through, which is what samples_kept() relies
  // on.
  written_bytes_ += done;
  buffer_.clear();
  if (!ok) fail("write", error);
  return ok;
}

std::uint64_t WavWriter::samples_kept() const {
  // The guard keeps the unsigned subtraction from wrapping when not even the header got through.
  // The division drops half a sample: 1047 bytes hold 501 samples.
  return written_bytes_ < HEADER_BYTES ? 0 : (written_bytes_ - HEADER_BYTES) / 2;
}

void WavWriter::fail(const char* what, int error) {
  // Later failures usually follow from the first, so only that one is reported.
  if (failed_) return;
  failed_ = true;
  std::cerr << "cannot " << what << ' ' << path_ << ": " << std::strerror(error) << '\n';
}

bool WavWriter::complete_file() {
  const auto header = header_for(samples_kept());
  // Cut a sample that was half written.
  if (regular_ && calls_.ftruncate(fd_, static_cast<off_t>(HEADER_BYTES + samples_kept() * 2)) != 0) {
    fail("complete", errno);
    return false;
  }
  // Written at offset 0 over the header for no samples that the constructor put there.
  const ssize_t written = calls_.pwrite(fd_, header.data(), header.size(), 0);
  if (written != static_cast<ssize_t>(header.size())) {
    // A short write leaves no errno of its own, so EIO stands in.
    fail("complete", written < 0 ? errno : EIO);
    return false;
  }
  return true;
}

bool WavWriter::close_file() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  // Cleared before closing, whatever the outcome, so that the destructor after finish() cannot
  // close a number that another file may have been given since.
  fd_ = -1;
  if (calls_.close(fd) == 0) return true;
  fail("close", errno);
  return false;
}

}  // namespace services
