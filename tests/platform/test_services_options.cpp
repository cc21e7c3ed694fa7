// Options: faults named in the message, and the exit codes of host::init.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/services/options.h"
#include "platform/services/script.h"

namespace {

TEST(Options, BadWordsAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale", "0"}, "--scale wants a whole number from 1 to 16, not \"0\""},
      {{"--scale", "2x"}, "not \"2x\""},
      {{"--volume", "101"}, "--volume wants a whole number from 0 to 100"},
      {{"--speed", "fast"}, "--speed wants period, max or a factor from 0.01 to 1000, not \"fast\""},
      {{"--speed", "-2"}, "not \"-2\""},
      {{"--adapter", "mda"}, "--adapter wants vga"},
      {{"--seed", "x"}, "--seed wants a whole number"},
      {{"--keys", "{NOPE}"}, "--keys: key script: unknown key {NOPE}"},
      {{"--keys", "@/nonexistent/keys.txt"},
       "--keys: cannot read the script file \"/nonexistent/keys.txt\": No such file or directory"},
      {{"--keys", "@/"}, "--keys: the script file \"/\" is a folder"},
      {{"--keys", "@/dev/zero"}, "--keys: the script file \"/dev/zero\" is larger than 1048576 bytes"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--shots", "/proc/forbidden"}, "--shots: cannot"},
      {{"--wav", "/nonexistent/out.wav"}, "--wav: cannot write /nonexistent/out.wav: No such file or directory"},
      {{"--wav", "/"}, "--wav: \"/\" is a folder"},
      {{"--wav", "/dev/null/out.wav"}, "--wav: cannot write /dev/null/out.wav: Not a directory"},
      {{"--shots", "/dev/null"}, "--shots: \"/dev/null\" is not a folder"},
      {{"--shots", "/dev/null/shots"}, "--shots: cannot create the folder \"/dev/null/shots\": Not a directory"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--headless");
    try {
      host::configure(args);
      ADD_FAILURE() << c.args[0] << " was accepted";
    } catch (const host::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// Factors beyond the range would make one drawing call cost years, or
// nothing at all; the clock's sums would overflow.
TEST(Options, SpeedFactorIsBetweenAHundredthAndAThousand) {
  for (const char* refused : {"1e-15", "0", "0.00999", "1000.001", "1e300", "1e-400", "nan", "inf", "-1", "0x10"}) {
    EXPECT_THROW(services::parse_options({"--speed", refused}), host::UsageError) << refused;
  }
  for (const char* accepted : {"0.01", "1000", "2.5", "1"}) {
    EXPECT_NO_THROW(services::parse_options({"--speed", accepted})) << accepted;
  }
}

std::filesystem::path scratch(const std::string& name) {
  const auto dir = std::filesystem::path(TORTEL_BINARY_DIR) / "test-output" / "options" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Options, ScriptFileUpToOneMebibyte) {
  const auto dir = scratch("script");
  const auto write = [&](const char* name, std::size_t size) {
    std::ofstream(dir / name, std::ios::binary) << std::string(size - 1, 'k') << "{@}";
    return "@" + (dir / name).string();
  };
  // Three bytes of the file make one key: the limit is on the file, not the keys.
  const services::Options options = services::parse_options({"--keys", write("largest.txt", services::MAX_SCRIPT_BYTES - 2)});
  ASSERT_TRUE(options.keys.has_value());
  EXPECT_EQ(options.keys->size(), services::MAX_SCRIPT_BYTES - 2);
  EXPECT_EQ(options.keys->back().ch, '@');
  try {
    services::parse_options({"--keys", write("larger.txt", services::MAX_SCRIPT_BYTES - 1)});
    ADD_FAILURE() << "a script of 1 MiB + 1 byte was accepted";
  } catch (const host::UsageError& error) {
    EXPECT_NE(std::string(error.what()).find("larger.txt\" is larger than 1048576 bytes"), std::string::npos)
        << error.what();
  }
}

// A run refused for any of its words creates nothing.
TEST(Options, RefusedRunCreatesNothing) {
  const auto dir = scratch("refused");
  const std::string shots = (dir / "shots").string();
  const struct {
    std::vector<std::string> words;
  } cases[] = {
      {{"--shots", shots, "--wav", (dir / "missing" / "x.wav").string()}},
      {{"--wav", (dir / "x.wav").string(), "--shots", (dir / "x.wav" / "inside").string()}},
      {{"--shots", shots, "--wav", dir.string()}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "--headless");
    EXPECT_THROW(host::configure(words), host::UsageError) << words[2];
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << words[2] << ": " << std::filesystem::directory_iterator(dir)->path();
  }
  // The --wav file may go into the --shots folder that the run makes.
  host::configure({"--headless", "--shots", shots, "--wav", shots + "/speaker.wav"});
  EXPECT_TRUE(std::filesystem::exists(shots + "/speaker.wav"));
  host::configure({"--headless"});
}

TEST(Options, GoodWordsInBothForms) {
  const services::Options options =
      services::parse_options({"--headless", "--scale=3", "--volume", "0", "--seed", "42", "--adapter=herc",
                               "--speed", "2.5", "--mute", "--fullscreen", "--keys", "ab"});
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.volume, 0);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.adapter, 7);
  EXPECT_TRUE(options.mute && options.fullscreen);
  ASSERT_TRUE(options.keys.has_value());
  EXPECT_EQ(options.keys->size(), 2u);
}

TEST(Options, SeedMakesRandomizeRepeat) {
  host::configure({"--headless", "--seed", "1234"});
  crt::randomize();
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(crt::random(1000));
  crt::randomize();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(crt::random(1000), first[i]);
  for (int i = 0; i < 1000; ++i) {
    const int n = crt::random(3);
    EXPECT_TRUE(n >= 0 && n < 3);
  }
  EXPECT_EQ(crt::random(0), 0);
}

// host::init as main() uses it.
void init_with(std::vector<std::string> words) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  host::init(static_cast<int>(words.size()), argv.data(), "PROG");
}

TEST(Init, UsageErrorExitsWith2AndShowsTheUsage) {
  EXPECT_EXIT(init_with({"--speed", "warp"}), ::testing::ExitedWithCode(2), "prog: --speed wants.*Usage: prog");
  EXPECT_EXIT(init_with({"--headless", "--keys", "@/dev/zero"}), ::testing::ExitedWithCode(2),
              "prog: --keys: the script file \"/dev/zero\" is larger than 1048576 bytes");
}

TEST(Init, HelpAndVersionExit0) {
  EXPECT_EXIT(init_with({"--help"}), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(init_with({"--version"}), ::testing::ExitedWithCode(0), "");
}

TEST(Init, WindowWithoutADisplayExitsWith3) {
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        init_with({});
      },
      ::testing::ExitedWithCode(3), "no display found: use --headless");
}

TEST(Usage, ListsEveryOptionAndHotkey) {
  const std::string text = host::usage();
  for (const char* word : {"--scale", "--fullscreen", "--mute", "--volume", "--headless", "--keys", "--shots", "--wav",
                           "--speed", "--seed", "--adapter", "--help", "--version", "Alt+Enter", "Alt+S", "Alt+P",
                           "Alt+F", "130"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

}  // namespace

namespace {

TEST(Options, AdapterIsWhatDetectionFinds) {
  const struct {
    const char* name;
    int driver;
  } cases[] = {{"cga", graph::CGA}, {"herc", graph::HERCMONO}, {"none", graph::GR_NOT_DETECTED}, {"vga", graph::VGA}};
  for (const auto& c : cases) {
    host::configure({"--headless", "--adapter", c.name});
    int driver = graph::DETECT;
    int mode = 0;
    graph::initgraph(driver, mode, "");
    EXPECT_EQ(driver, c.driver) << c.name;
    graph::closegraph();
  }
}

}  // namespace
