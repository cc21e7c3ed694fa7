// Running unseen, to skip ahead: key reads answered with Enter and nothing
// shown, saved, recorded or waited for, until the program is seen again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"

namespace {

namespace fs = std::filesystem;

fs::path fresh_folder(const std::string& name) {
  const fs::path dir = fs::path(TORTEL_BINARY_DIR) / "test-output" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size or existence themselves.
std::vector<char> bytes_of(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Unseen, KeyReadsGetEnterAndTheScriptWaits) {
  const fs::path dir = fresh_folder("unseen-shots");
  host::configure({"--headless", "--speed", "max", "--shots", dir.string(), "--keys", "ab"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  EXPECT_EQ(crt::readkey(), 'a');
  host::run_unseen(true);
  // Drawing still changes the screen while unseen; only showing it is skipped, which is why
  // 0002.png must differ from 0001.png.
  graph::bar(10, 10, 100, 100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(crt::keypressed());
    EXPECT_EQ(crt::readkey(), 13) << "read " << i;
  }
  // Flushing while unseen must not use up the script's 'b', which the next seen read expects.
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
  const fs::path file = fresh_folder("unseen-wav") / "speaker.wav";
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

  const std::vector<char> raw = bytes_of(file);
  ASSERT_GE(raw.size(), 44u);
  std::vector<std::int16_t> samples((raw.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Samples are 16-bit, low byte first, after the 44-byte header. Each byte goes through
    // unsigned char, since a negative low byte would otherwise sign-extend and overwrite the high
    // byte.
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(raw[44 + 2 * i]) |
                                           static_cast<unsigned char>(raw[45 + 2 * i]) << 8);
  }
  // 100 ms at 44,100 samples a second is 4410 samples. The 5100 ms of unseen delays must add none.
  ASSERT_EQ(samples.size(), 2u * 4410u) << "only the 200 ms seen were recorded";
  int rises = 0;
  // Counts crossings from negative to non-negative, one per cycle: 440 Hz over 0.1 s gives 44,
  // give or take one at the edges.
  for (std::size_t i = 1; i < 4410; ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
  EXPECT_NEAR(rises, 44, 1) << "440 Hz for the first 100 ms";
  // The first 100 samples after the cut, about 2 ms, are left out so that the tone may die away.
  for (std::size_t i = 4410 + 100; i < samples.size(); ++i) {
    ASSERT_LT(std::abs(samples[i]), 50) << "silent after the unseen part, at sample " << i;
  }
}

}  // namespace
