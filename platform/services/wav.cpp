// wav.cpp - the WAV recorder of the speaker.
#include "platform/services/wav.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace services {

namespace {

constexpr std::uint32_t RATE = backend::SquareWave::SAMPLE_RATE;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

WavWriter::WavWriter(const std::string& path, std::int64_t start_us)
    : file_(std::fopen(path.c_str(), "wb")), start_us_(start_us) {
  if (file_ == nullptr) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  write_header();
}

WavWriter::~WavWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void WavWriter::tone(unsigned hz, std::int64_t now_us) {
  render_until(now_us);
  wave_.set_frequency(hz);
}

void WavWriter::finish(std::int64_t now_us) {
  if (file_ == nullptr) return;
  render_until(now_us);
  std::fseek(file_, 0, SEEK_SET);
  write_header();
  std::fclose(file_);
  file_ = nullptr;
}

void WavWriter::render_until(std::int64_t now_us) {
  if (file_ == nullptr || now_us <= start_us_) return;
  const auto target = static_cast<std::uint64_t>(std::llround(static_cast<double>(now_us - start_us_) * RATE / 1e6));
  std::array<std::uint8_t, 4096> chunk;
  std::size_t used = 0;
  for (; samples_ < target; ++samples_) {
    const auto sample = static_cast<std::int16_t>(std::lround(wave_.next() * 32767.0));
    const auto bits = static_cast<std::uint16_t>(sample);
    chunk[used++] = static_cast<std::uint8_t>(bits & 0xFF);
    chunk[used++] = static_cast<std::uint8_t>(bits >> 8);
    if (used == chunk.size()) {
      std::fwrite(chunk.data(), 1, used, file_);
      used = 0;
    }
  }
  std::fwrite(chunk.data(), 1, used, file_);
}

void WavWriter::write_header() {
  const auto data_bytes = static_cast<std::uint32_t>(samples_ * 2);
  std::vector<std::uint8_t> header;
  put_tag(header, "RIFF");
  put32(header, 36 + data_bytes);
  put_tag(header, "WAVE");
  put_tag(header, "fmt ");
  put32(header, 16);        // size of the format chunk
  put16(header, 1);         // PCM
  put16(header, 1);         // mono
  put32(header, RATE);
  put32(header, RATE * 2);  // bytes per second
  put16(header, 2);         // bytes per sample frame
  put16(header, 16);        // bits per sample
  put_tag(header, "data");
  put32(header, data_bytes);
  std::fwrite(header.data(), 1, header.size(), file_);
}

}  // namespace services
