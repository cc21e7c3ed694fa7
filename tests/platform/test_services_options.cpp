// Options: faults named in the message, and the exit codes of host::init.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/services/options.h"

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
      {{"--speed", "fast"}, "--speed wants period, max or a positive number, not \"fast\""},
      {{"--speed", "-2"}, "not \"-2\""},
      {{"--adapter", "mda"}, "--adapter wants vga"},
      {{"--fit", "stretch"}, "--fit wants integer or aspect, not \"stretch\""},
      {{"--seed", "x"}, "--seed wants a whole number"},
      {{"--keys", "{NOPE}"}, "--keys: key script: unknown key {NOPE}"},
      {{"--keys", "@/nonexistent/keys.txt"}, "cannot read the script file"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--shots", "/proc/forbidden"}, "--shots: cannot"},
      {{"--wav", "/nonexistent/out.wav"}, "--wav: cannot write /nonexistent/out.wav"},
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

TEST(Options, GoodWordsInBothForms) {
  const services::Options options =
      services::parse_options({"--headless", "--scale=3", "--volume", "0", "--seed", "42", "--adapter=herc",
                               "--speed", "2.5", "--mute", "--fullscreen", "--keys", "ab", "--fit=aspect"});
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.volume, 0);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.adapter, 7);
  EXPECT_TRUE(options.mute && options.fullscreen);
  EXPECT_EQ(options.fit, backend::Fit::aspect);
  EXPECT_EQ(services::parse_options({}).fit, backend::Fit::integer);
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
                           "--speed", "--seed", "--adapter", "--fit", "--help", "--version", "Alt+Enter", "F11",
                           "Alt+1 .. Alt+4", "Alt+A", "Alt+S", "Alt+P", "Alt+F", "Alt+M", "Alt+- / Alt++", "Alt+H",
                           "130"}) {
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
