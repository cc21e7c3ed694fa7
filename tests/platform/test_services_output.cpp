// Files the services write: the --shots pictures and the --wav recording, and
// what they leave out while the program runs unseen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/services/runtime.h"

namespace {

namespace fs = std::filesystem;

fs::path fresh_folder(const std::string& name) {
  const fs::path dir = fs::path(TORTEL_BINARY_DIR) / "test-output" / name;
  fs::remove_all(dir);
  return dir;
}

std::vector<char> bytes_of(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Shots, EveryReadkeyWritesTheScreenAsTheKeyIsTaken) {
  const fs::path dir = fresh_folder("shots");
  host::configure({"--headless", "--speed", "max", "--shots", dir.string(), "--keys", "ab{F1}"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  crt::readkey();
  graph::bar(10, 10, 100, 100);
  crt::readkey();
  crt::readkey();
  crt::readkey();  // the scan code of F1: a read of its own
  graph::bar(200, 200, 300, 300);
  graph::closegraph();
  host::configure({"--headless"});  // ends the run: final.png
  EXPECT_TRUE(fs::exists(dir / "0001.png"));
  EXPECT_TRUE(fs::exists(dir / "0004.png"));
  EXPECT_FALSE(fs::exists(dir / "0005.png"));
  EXPECT_NE(bytes_of(dir / "0001.png"), bytes_of(dir / "0002.png"));
  EXPECT_EQ(bytes_of(dir / "0002.png"), bytes_of(dir / "0003.png"));
  ASSERT_TRUE(fs::exists(dir / "final.png"));
  EXPECT_NE(bytes_of(dir / "final.png"), bytes_of(dir / "0004.png"));
}

TEST(Shots, TimedShotsShowTheScreenAsItWasThen) {
  const fs::path dir = fresh_folder("timed-shots");
  host::configure({"--headless", "--speed", "max", "--shots", dir.string(), "--shot-at", "150", "--shot-at=50",
                   "--shot-at", "900"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  crt::delay(100);  // passes 50 ms: the empty screen
  graph::bar(10, 10, 100, 100);
  crt::delay(100);  // passes 150 ms: the bar
  graph::bar(200, 200, 300, 300);
  graph::closegraph();
  host::configure({"--headless"});  // ends the run at 200 ms: 900 ms never came

  ASSERT_TRUE(fs::exists(dir / "at-50.png"));
  ASSERT_TRUE(fs::exists(dir / "at-150.png"));
  EXPECT_FALSE(fs::exists(dir / "at-900.png"));
  EXPECT_NE(bytes_of(dir / "at-50.png"), bytes_of(dir / "at-150.png"));
  EXPECT_NE(bytes_of(dir / "at-150.png"), bytes_of(dir / "final.png")) << "the second bar came after 150 ms";
}

struct Wav {
  std::uint32_t rate = 0;
  std::uint16_t bits = 0, channels = 0;
  std::vector<std::int16_t> samples;
};

Wav read_wav(const fs::path& path) {
  const std::vector<char> raw = bytes_of(path);
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(raw[at]) | static_cast<unsigned char>(raw[at + 1]) << 8);
  };
  const auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
  Wav wav;
  EXPECT_GE(raw.size(), 44u);
  if (raw.size() < 44) return wav;
  EXPECT_EQ(std::string(raw.data(), 4), "RIFF");
  EXPECT_EQ(std::string(raw.data() + 8, 4), "WAVE");
  EXPECT_EQ(u32(4), raw.size() - 8);
  wav.channels = u16(22);
  wav.rate = u32(24);
  wav.bits = u16(34);
  const std::uint32_t data_bytes = u32(40);
  EXPECT_EQ(data_bytes, raw.size() - 44);
  for (std::size_t i = 44; i + 1 < raw.size(); i += 2) wav.samples.push_back(static_cast<std::int16_t>(u16(i)));
  return wav;
}

// The frequency of a stretch of samples, from its rising zero crossings.
double frequency(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, double rate) {
  std::vector<std::size_t> rises;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) rises.push_back(i);
  }
  if (rises.size() < 2) return 0.0;
  return static_cast<double>(rises.size() - 1) * rate / static_cast<double>(rises.back() - rises.front());
}

TEST(Wav, RecordsTheSpeakerTimedByTheClock) {
  const fs::path dir = fresh_folder("wav");
  fs::create_directories(dir);
  const fs::path file = dir / "speaker.wav";
  host::configure({"--headless", "--wav", file.string()});
  crt::sound(440);
  crt::delay(500);
  crt::sound(1000);
  crt::delay(250);
  crt::nosound();
  crt::delay(250);
  crt::sound(5);  // the farewell's lowest whistle
  crt::delay(1000);
  crt::nosound();
  host::configure({"--headless"});  // completes the file

  const Wav wav = read_wav(file);
  EXPECT_EQ(wav.rate, 44100u);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.channels, 1);
  ASSERT_EQ(wav.samples.size(), 2u * 44100u);
  EXPECT_NEAR(frequency(wav.samples, 0, 22050, 44100), 440.0, 2.0);
  EXPECT_NEAR(frequency(wav.samples, 22050, 33075, 44100), 1000.0, 5.0);
  const auto quiet = std::max_element(wav.samples.begin() + 34000, wav.samples.begin() + 44100,
                                      [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(*quiet), 50);
  EXPECT_NEAR(frequency(wav.samples, 44100, 88200, 44100), 5.0, 0.1);
  const auto loudest = std::max_element(wav.samples.begin(), wav.samples.end(),
                                        [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(*loudest), 32767 / 2);  // softened: never at full scale
  EXPECT_GT(std::abs(*loudest), 32767 / 8);
}

// A beep around drawing that costs less than the charges worth a wait on their
// own lasts as long as that drawing: the speaker changes after it.
TEST(Wav, ABeepAroundDrawingLastsAsLongAsTheDrawing) {
  const fs::path dir = fresh_folder("wav-drawing");
  fs::create_directories(dir);
  const fs::path file = dir / "beep.wav";
  host::configure({"--headless", "--speed", "period", "--wav", file.string()});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  const auto draw = [] {
    for (int y = 0; y < 8; ++y) graph::line(0, y, 10, y);
  };
  const auto start_us = services::runtime().now_us();
  draw();
  crt::flushkeys();  // any key call waits for the charges first
  const double drawing_ms = static_cast<double>(services::runtime().now_us() - start_us) / 1000.0;
  ASSERT_GT(drawing_ms, 0.5);
  ASSERT_LT(drawing_ms, 2.0);
  crt::delay(100);
  crt::sound(1000);
  draw();
  crt::nosound();
  crt::delay(100);
  graph::closegraph();
  host::configure({"--headless"});  // completes the file

  const Wav wav = read_wav(file);
  std::vector<std::size_t> loud;
  for (std::size_t i = 0; i < wav.samples.size(); ++i) {
    if (std::abs(wav.samples[i]) > 32767 / 8) loud.push_back(i);
  }
  ASSERT_FALSE(loud.empty()) << "the beep is not heard";
  const double beep_ms = static_cast<double>(loud.back() - loud.front() + 1) * 1000.0 / wav.rate;
  EXPECT_NEAR(beep_ms, drawing_ms, 0.2);
  EXPECT_NEAR(static_cast<double>(loud.front()) * 1000.0 / wav.rate, drawing_ms + 100.0, 0.2);
}

// Running unseen, to skip ahead: key reads answered with Enter and nothing
// shown, saved, recorded or waited for, until the program is seen again.
TEST(Unseen, KeyReadsGetEnterAndTheScriptWaits) {
  const fs::path dir = fresh_folder("unseen-shots");
  host::configure({"--headless", "--speed", "max", "--shots", dir.string(), "--keys", "ab"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  EXPECT_EQ(crt::readkey(), 'a');
  host::run_unseen(true);
  graph::bar(10, 10, 100, 100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(crt::keypressed());
    EXPECT_EQ(crt::readkey(), 13) << "read " << i;
  }
  crt::flushkeys();
  host::run_unseen(false);
  EXPECT_EQ(crt::readkey(), 'b') << "the script's next key is still there";
  graph::closegraph();
  host::configure({"--headless"});  // completes the shots

  EXPECT_TRUE(fs::exists(dir / "0002.png"));
  EXPECT_FALSE(fs::exists(dir / "0003.png")) << "no shots while unseen";
  EXPECT_NE(bytes_of(dir / "0001.png"), bytes_of(dir / "0002.png")) << "the bar drawn unseen shows afterwards";
}

TEST(Unseen, TakesNoTimeAndMakesNoSound) {
  const fs::path dir = fresh_folder("unseen-wav");
  fs::create_directories(dir);
  const fs::path file = dir / "speaker.wav";
  host::configure({"--headless", "--wav", file.string()});
  crt::sound(440);
  crt::delay(100);
  host::run_unseen(true);  // silences the speaker
  crt::delay(5000);
  crt::sound(880);
  crt::delay(100);
  host::run_unseen(false);
  crt::delay(100);
  host::configure({"--headless"});  // completes the file

  const std::vector<std::int16_t> samples = read_wav(file).samples;
  ASSERT_EQ(samples.size(), 2u * 4410u) << "only the 200 ms seen were recorded";
  int rises = 0;
  for (std::size_t i = 1; i < 4410; ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
  EXPECT_NEAR(rises, 44, 1) << "440 Hz for the first 100 ms";
  for (std::size_t i = 4410 + 100; i < samples.size(); ++i) {
    ASSERT_LT(std::abs(samples[i]), 50) << "silent after the unseen part, at sample " << i;
  }
}

}  // namespace
