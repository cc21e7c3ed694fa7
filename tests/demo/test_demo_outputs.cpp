// What a person's shell does to the demo's files: a file size limit (`ulimit
// -f`) and a pipe whose reader leaves early (`| head`). Neither ends the run:
// the write fails and is told, the run goes to its end, its files are
// completed with what reached them, and the exit code says that one was lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "demo_run.h"

namespace {

namespace fs = std::filesystem;
using demotest::answers;
using demotest::Shot;

struct ShellRun {
  int exit_code = -1;
  std::string err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the bash command in the folder, with TORTDEMO naming the demo (headless,
// five keys, then its script is used up) and ERR its standard error.
ShellRun run_in_shell(const fs::path& folder, const std::string& command) {
  const std::string demo = (fs::path(TORTEL_BINARY_DIR) / "tortdemo").string() +
                           " --headless --speed max --keys " + answers(5);
  const std::string script = "cd '" + folder.string() + "' && TORTDEMO='" + demo + "' ERR=err.txt; " + command;
  std::ofstream(folder / "run.sh") << script;
  const int status = std::system(("bash '" + (folder / "run.sh").string() + "'").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(folder / "err.txt")};
}

fs::path fresh_folder(const std::string& name) {
  const fs::path folder =
      fs::path(TORTEL_BINARY_DIR) / "tests" / "demo" / "runs" / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The demo records 12.8 s of sound in its first five screens (1.1 MB); 256 KiB
// hold (262144 - 44) / 2 samples, the first 3.0 s.
TEST(DemoOutputs, AFileSizeLimitCutsTheRecordingAndTheRunGoesOn) {
  const fs::path folder = fresh_folder("ulimit");
  const ShellRun run = run_in_shell(folder, "ulimit -f 256; $TORTDEMO --wav speaker.wav --shots shots >out.txt 2>$ERR");
  EXPECT_EQ(run.exit_code, 4) << run.err;
  EXPECT_EQ(run.err, "cannot write speaker.wav: File too large\nspeaker.wav holds the first 3.0 s of the recording\n");
  const std::string wav = read_file(folder / "speaker.wav");
  ASSERT_EQ(wav.size(), 44u + 2u * ((262'144u - 44u) / 2u));
  EXPECT_EQ(u32_at(wav, 4), wav.size() - 8) << "the RIFF size";
  EXPECT_EQ(u32_at(wav, 40), wav.size() - 44) << "the data size";
  EXPECT_FALSE(fs::exists(folder / "speaker.wav.part"));
  ASSERT_TRUE(fs::exists(folder / "shots" / "final.png"));
  EXPECT_EQ(Shot::load((folder / "shots" / "final.png").string()).width(), 640);
}

TEST(DemoOutputs, ARecordingPipedToAReaderThatLeavesIsToldAndTheRunGoesOn) {
  const fs::path folder = fresh_folder("pipe");
  const ShellRun run = run_in_shell(
      folder, "$TORTDEMO --wav /dev/stdout --shots shots 2>$ERR | head -c 1000 >/dev/null; exit ${PIPESTATUS[0]}");
  EXPECT_EQ(run.exit_code, 4) << run.err;
  EXPECT_EQ(run.err, "cannot write /dev/stdout: Broken pipe\n");
  EXPECT_TRUE(fs::exists(folder / "shots" / "final.png")) << "the run went on to its end";
}

}  // namespace
