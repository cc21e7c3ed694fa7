// Options: faults named in the message, and the exit codes of host::init.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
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
      {{"--speed", " 2"}, "not \" 2\""},
      {{"--speed", "+2"}, "not \"+2\""},
      {{"--speed", "0x10"}, "not \"0x10\""},
      {{"--speed", "1e"}, "not \"1e\""},
      {{"--speed", "inf"}, "not \"inf\""},
      {{"--seed", "9223372036854775808"}, "--seed wants a whole number from 0 to 9223372036854775807"},
      {{"--adapter", "mda"}, "--adapter wants vga"},
      {{"--fit", "stretch"}, "--fit wants integer or aspect, not \"stretch\""},
      {{"--seed", "x"}, "--seed wants a whole number"},
      {{"--keys", "{NOPE}"}, "--keys: key script: unknown key {NOPE}"},
      {{"--keys", "@/nonexistent/keys.txt"},
       "--keys: cannot read the script file \"/nonexistent/keys.txt\": No such file or directory"},
      {{"--keys", "@/"}, "--keys: the script file \"/\" is a folder"},
      {{"--keys", "@/dev/zero"}, "--keys: the script file \"/dev/zero\" is larger than 1048576 bytes"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--shot-at", "100"}, "--shot-at needs --shots"},
      {{"--shot-at", "soon"}, "--shot-at wants a whole number from 0 to 86400000, not \"soon\""},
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

// host::init as main() uses it, for a program with or without options of its own.
void init_with(std::vector<std::string> words, const std::vector<host::ProgramOption>& own = {},
               const std::function<void(const host::ProgramOptionValues&)>& take = nullptr) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (own.empty()) {
    host::init(static_cast<int>(words.size()), argv.data(), "PROG");
  } else {
    host::init(static_cast<int>(words.size()), argv.data(), "PROG", own, take);
  }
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

// A program with options of its own, as tortdemo's --chapter N and --list-chapters.
const std::vector<host::ProgramOption> own_options{{"--level", "N", "start at level N\n(1 to 3)"},
                                                   {"--list-levels", "", "list the levels"}};

TEST(ProgramOptions, AreTakenOutInOrderWhereverTheyStand) {
  const services::Options options = services::parse_options(
      {"--level", "2", "--headless", "--keys", "--level", "--list-levels", "--level=x"}, own_options);
  EXPECT_TRUE(options.headless);
  ASSERT_TRUE(options.keys.has_value());  // "--level" typed as keys is the value of --keys
  const host::ProgramOptionValues expected{{"--level", "2"}, {"--list-levels", ""}, {"--level", "x"}};
  EXPECT_EQ(options.program_values, expected);
}

TEST(ProgramOptions, AnOperandTakesOneArgumentThatIsNoOption) {
  const std::vector<host::ProgramOption> own{{"FILE", "", "the program"}, {"--level", "N", "a level"}};
  // The value of an option is not the operand; "-" is one.
  const services::Options options = services::parse_options({"--speed", "max", "--level", "3", "-"}, own);
  const host::ProgramOptionValues expected{{"--level", "3"}, {"FILE", "-"}};
  EXPECT_EQ(options.program_values, expected);
  EXPECT_EQ(services::parse_options({"prog.logo", "--headless"}, own).program_values,
            (host::ProgramOptionValues{{"FILE", "prog.logo"}}));
  EXPECT_THROW(services::parse_options({"a.logo", "b.logo"}, own), host::UsageError);
  EXPECT_THROW(services::parse_options({"-"}, own_options), host::UsageError);  // no operand: "-" is unexpected
}

TEST(ProgramOptions, BadWordsAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--level"}, "--level needs a value"},
      {{"--list-levels=yes"}, "--list-levels takes no value"},
      {{"--levels"}, "unknown option --levels"},
  };
  for (const auto& c : cases) {
    try {
      services::parse_options(c.args, own_options);
      ADD_FAILURE() << c.args[0] << " was accepted";
    } catch (const host::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// host::init for a program with its own options; take() turns "--level 9" into a usage error.
void init_own_with(std::vector<std::string> words) {
  init_with(std::move(words), own_options, [](const host::ProgramOptionValues& values) {
    for (const auto& [name, value] : values) {
      if (name == "--level" && value != "1") throw host::UsageError("--level wants 1, not \"" + value + "\"");
      if (name == "--list-levels") {
        std::cout << "1 only" << std::endl;
        std::exit(0);
      }
    }
  });
}

TEST(ProgramOptions, InitReportsTheProgramsFaultsAsUsageErrors) {
  EXPECT_EXIT(init_own_with({"--headless", "--level", "9"}), ::testing::ExitedWithCode(2),
              "prog: --level wants 1, not \"9\".*Options of prog:\n  --level N           start at level N\n"
              "                      \\(1 to 3\\)\n  --list-levels       list the levels\n\nOptions:");
  EXPECT_EXIT(init_own_with({"--headless", "--level"}), ::testing::ExitedWithCode(2), "prog: --level needs a value");
  // A bad host option is found before take() runs.
  EXPECT_EXIT(init_own_with({"--list-levels", "--speed", "warp"}), ::testing::ExitedWithCode(2), "--speed wants");
}

TEST(ProgramOptions, TakeRunsBeforeTheHostStarts) {
  // No display: the window would exit with 3, but take() answers first.
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        init_own_with({"--list-levels"});
      },
      ::testing::ExitedWithCode(0), "");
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

// README.md shows the usage text in the code block of its "### Options" section.
TEST(Usage, ReadmeShowsTheSameText) {
  std::ifstream file(std::string(TORTEL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(file) << "cannot read README.md";
  const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::size_t section = readme.find("\n### Options\n");
  ASSERT_NE(section, std::string::npos) << "README.md has no Options section";
  const std::size_t open = readme.find("```\n", section);
  ASSERT_NE(open, std::string::npos);
  const std::size_t close = readme.find("```\n", open + 4);
  ASSERT_NE(close, std::string::npos);
  const std::string shown = readme.substr(open + 4, close - open - 4);
  const std::string usage = host::usage();
  const std::string heading = "Options:\n";
  ASSERT_EQ(usage.rfind(heading, 0), 0u);
  EXPECT_EQ(shown, usage.substr(heading.size())) << "README.md and --help tell different things";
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
    int driver, mode;
  } cases[] = {{"cga", graph::CGA, graph::CGAHI},
               {"herc", graph::HERCMONO, graph::HERCMONOHI},
               {"none", graph::GR_NOT_DETECTED, 0},
               {"vga", graph::VGA, graph::VGAHI},
               {"vga-mono", graph::VGA, 3},
               {"vga", graph::VGA, graph::VGAHI}};  // the monochrome display goes with its option
  for (const auto& c : cases) {
    host::configure({"--headless", "--adapter", c.name});
    int driver = graph::DETECT;
    int mode = 0;
    graph::initgraph(driver, mode, "");
    EXPECT_EQ(driver, c.driver) << c.name;
    EXPECT_EQ(mode, c.mode) << c.name;
    graph::closegraph();
  }
}

}  // namespace
