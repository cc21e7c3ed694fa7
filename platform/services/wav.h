// wav.h - records the speaker's output as a 16-bit mono 44.1 kHz WAV file.
//
// The tone is rendered sample by sample against the program time at which each
// sound/nosound happened, so the file is timed by the clock in use (exactly, in
// headless mode). Samples stream to the file as they are made; finish() writes
// the final sizes into the header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "backends/tone.h"

namespace services {

class WavWriter {
 public:
  // Opens the file; throws std::runtime_error naming it when it cannot.
  WavWriter(const std::string& path, std::int64_t start_us);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // The speaker changes to hz (0: silent) at program time now_us.
  void tone(unsigned hz, std::int64_t now_us);
  // Renders up to now_us, completes the header and closes the file.
  void finish(std::int64_t now_us);

 private:
  void render_until(std::int64_t now_us);
  void write_header();

  std::FILE* file_;
  std::int64_t start_us_;
  std::uint64_t samples_ = 0;
  backend::SquareWave wave_;
};

}  // namespace services
