// fuzz_wav.cpp - libFuzzer target: the WAV writer under any sequence of tones
// and times, any size limit, and a system call that fails at any moment
// (a write, part of a write, the header's rewrite, the cut, the close).
// Besides the sanitizers' checks it asserts:
// - a file that stays holds exactly what its header says: RIFF size = file
//   size - 8, data size = file size - 44, whole samples, none beyond the
//   limit; without a failure, exactly the samples of the time recorded;
// - samples stay within the softened wave's level;
// - failed() is true exactly when a call failed, the failure is told once on
//   stderr with the file's name, and so is the file's fate (cut or not
//   written), and no partial file stays;
// - reaching the limit is told once, and only then.
//
// Build and run: make fuzz.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "backends/tone.h"
#include "platform/services/wav.h"
#include "scratch_file.h"

namespace {

using services::WavWriter;

std::string told_text;  // what the writer told on stderr, shown with a finding

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%sfuzz_wav: %s\n", told_text.c_str(), what);
    std::abort();
  }
}

struct Fault {
  enum Call { none, write, pwrite, ftruncate, close } call = none;
  int on_call = 0;          // the call of that kind that fails, from 1
  std::size_t partial = 0;  // bytes a failing write still writes first
  int calls = 0;
  bool fired = false;
} fault;

// Counts a call of that kind; true when it is the one to fail.
bool fails(Fault::Call call) {
  if (fault.call != call || ++fault.calls != fault.on_call) return false;
  fault.fired = true;
  errno = call == Fault::write ? ENOSPC : EIO;
  return true;
}

services::FileCalls faulty() {
  services::FileCalls calls;
  calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
    if (!fails(Fault::write)) return ::write(fd, data, size);
    const std::size_t partial = fault.partial;
    if (partial == 0 || partial >= size) return -1;
    fault.on_call = fault.calls + 1;  // the rest of this write fails next
    fault.partial = 0;
    return ::write(fd, data, partial);
  };
  calls.pwrite = [](int fd, const void* data, std::size_t size, off_t at) -> ssize_t {
    return fails(Fault::pwrite) ? -1 : ::pwrite(fd, data, size, at);
  };
  calls.ftruncate = [](int fd, off_t size) { return fails(Fault::ftruncate) ? -1 : ::ftruncate(fd, size); };
  calls.close = [](int fd) {
    const int closed = ::close(fd);
    return fails(Fault::close) ? -1 : closed;
  };
  return calls;
}

std::uint32_t u32(const std::string& raw, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(raw[at + static_cast<std::size_t>(i)]);
  return v;
}

std::size_t count(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

const std::string& path() { return fuzz::scratch_file("fuzz_wav", ".wav"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto limit = in.ConsumeIntegralInRange<std::uint64_t>(0, 300'000);
  const auto start = in.ConsumeBool() ? in.ConsumeIntegral<std::int64_t>() : in.ConsumeIntegralInRange<std::int64_t>(-5'000'000, 5'000'000);
  fault = {};
  fault.call = static_cast<Fault::Call>(in.ConsumeIntegralInRange(0, 4));
  fault.on_call = in.ConsumeIntegralInRange(1, 4);
  fault.partial = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::size_t>(1, 70'000) : 0;

  std::ostringstream told;
  std::streambuf* const cerr = std::cerr.rdbuf(told.rdbuf());
  std::int64_t now = start;
  bool failed = false;
  std::filesystem::remove(path());  // the file of the input before, which a failure would leave as it was
  {
    WavWriter wav(path(), start, limit, faulty());
    for (int events = 0; events < 32 && in.remaining_bytes() > 0; ++events) {
      const unsigned hz = in.ConsumeBool() ? in.ConsumeIntegralInRange(0u, 20'000u) : in.ConsumeIntegral<unsigned>();
      const auto step = in.ConsumeIntegralInRange<std::int64_t>(0, in.ConsumeBool() ? 3'000'000'000'000 : 200'000);
      std::int64_t later = 0;
      if (__builtin_add_overflow(now, step, &later)) break;
      now = later;
      wav.tone(hz, now);
    }
    wav.finish(now);
    failed = wav.failed();
  }
  std::cerr.rdbuf(cerr);
  const std::string& messages = told_text = told.str();

  check(failed == fault.fired, "failed() differs from what happened");
  const bool exists = std::filesystem::exists(path());
  check(!std::filesystem::exists(path() + ".part"), "a partial file stays");
  if (failed) {
    check(count(messages, "cannot ") == 1 && count(messages, " " + path() + ": ") == 1,
          "a failure is not told once, with the file's name");
    check(exists ? count(messages, " holds the first ") == 1 : count(messages, " is not written") == 1,
          "the file's fate is not told");
  } else {
    check(exists, "a file without failure is gone");
    check(count(messages, "cannot ") == 0, "a failure is told that did not happen");
  }
  if (!exists) return 0;

  std::ifstream file(path(), std::ios::binary);
  const std::string raw{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  check(raw.size() >= WavWriter::HEADER_BYTES && raw.size() % 2 == 0, "a file without a header or whole samples");
  check(raw.compare(0, 4, "RIFF") == 0 && raw.compare(8, 8, "WAVEfmt ") == 0 && raw.compare(36, 4, "data") == 0,
        "a header without its tags");
  check(u32(raw, 4) == raw.size() - 8, "the RIFF size is not the file's");
  check(u32(raw, 40) == raw.size() - WavWriter::HEADER_BYTES, "the data size is not the file's");
  const std::uint64_t samples = (raw.size() - WavWriter::HEADER_BYTES) / 2;
  check(samples <= limit / 2, "samples beyond the limit");
  const double due = std::round((static_cast<double>(now) - static_cast<double>(start)) * 44100 / 1e6);
  if (!failed) {
    if (samples != std::min<double>(due, static_cast<double>(limit / 2))) {
      std::fprintf(stderr, "fuzz_wav: %llu samples from %lld to %lld us, limit %llu bytes\n",
                   static_cast<unsigned long long>(samples), static_cast<long long>(start),
                   static_cast<long long>(now), static_cast<unsigned long long>(limit));
      check(false, "not the samples of the time recorded");
    }
  }
  if (!failed) {
    check(count(messages, "the recording stops") == (due > static_cast<double>(limit / 2) ? 1u : 0u),
          "reaching the limit is not told exactly once");
  }
  const int level = static_cast<int>(std::ceil(backend::SquareWave::PEAK * 32767.0));
  for (std::size_t at = WavWriter::HEADER_BYTES; at + 1 < raw.size(); at += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(raw[at]) |
                                                  static_cast<unsigned char>(raw[at + 1]) << 8);
    check(std::abs(sample) <= level, "a sample beyond the wave's level");
  }
  return 0;
}
