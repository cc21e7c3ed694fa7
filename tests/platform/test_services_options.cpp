// Options: faults named in the message, and the exit codes of host::init.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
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
  const std::string shots = (dir / "shots").string(), svgs = (dir / "svg").string();
  const struct {
    std::vector<std::string> words;
    const char* told;
  } cases[] = {
      {{"--shots", shots, "--wav", (dir / "missing" / "x.wav").string()}, "No such file or directory"},
      {{"--wav", (dir / "x.wav").string(), "--shots", (dir / "x.wav" / "inside").string()}, "on the way to"},
      {{"--shots", shots, "--wav", dir.string()}, "is a folder"},
      // Names the pictures take, or their partial files: the recording would
      // be replaced by a picture, or a picture by the recording.
      {{"--shots", shots, "--wav", shots + "/0001.png"}, "is a name the pictures of --shots take"},
      {{"--shots", shots, "--wav", shots + "/10000.png"}, "is a name the pictures of --shots take"},
      {{"--shots", shots, "--wav", shots + "/final.png"}, "is a name the pictures of --shots take"},
      {{"--shots", shots, "--wav", shots + "/0002.png.part"}, "is a name the pictures of --shots take"},
      {{"--shots", shots, "--wav", shots + "/final.png.part"}, "is a name the pictures of --shots take"},
      {{"--shots", shots, "--shot-at", "50", "--wav", shots + "/at-50.png"}, "is a name the pictures of --shots take"},
      {{"--shots", shots, "--wav", dir.string() + "/./shots/0003.png"}, "is a name the pictures of --shots take"},
      {{"--svg", svgs, "--wav", svgs + "/0001.svg"}, "is a name the pictures of --svg take"},
      {{"--svg", svgs, "--wav", svgs + "/final.svg"}, "is a name the pictures of --svg take"},
      {{"--svg", svgs, "--wav", svgs + "/0002.svg.part"}, "is a name the pictures of --svg take"},
      {{"--svg", svgs, "--wav", svgs + "/final.svg.part"}, "is a name the pictures of --svg take"},
      {{"--shots", shots, "--svg", shots, "--wav", shots + "/0004.svg"}, "is a name the pictures of --svg take"},
      {{"--wav", (dir / "x.wav").string(), "--svg", (dir / "x.wav" / "inside").string()}, "on the way to the --svg"},
      {{"--svg", (dir / "x.wav").string(), "--wav", (dir / "x.wav").string()}, "on the way to the --svg"},
      // A picture folder inside the other, where the other's pictures would go.
      {{"--shots", shots, "--svg", shots + "/0001.png"}, "takes \"0001.png\", a name the pictures of --shots take"},
      {{"--shots", shots, "--svg", shots + "/final.png/deeper/"}, "a name the pictures of --shots take"},
      {{"--svg", svgs, "--shots", svgs + "/0002.svg"}, "takes \"0002.svg\", a name the pictures of --svg take"},
      {{"--svg", svgs, "--shots", dir.string() + "/svg/./final.svg.part"}, "a name the pictures of --svg take"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "--headless");
    try {
      host::configure(words);
      ADD_FAILURE() << words.back() << " was accepted";
    } catch (const host::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.told), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << words[2] << ": " << std::filesystem::directory_iterator(dir)->path();
  }
  // The --wav file may go into the --shots folder that the run makes, under
  // any other name.
  for (const char* name : {"speaker.wav", "0001.wav", "00001.png", "final.png.wav", "0001.svg"}) {
    host::configure({"--headless", "--shots", shots, "--wav", shots + "/" + name});
    host::configure({"--headless"});
    EXPECT_TRUE(std::filesystem::is_regular_file(shots + "/" + name)) << name;
  }
  // And so into the --svg folder, where PNG names are free.
  for (const char* name : {"speaker.wav", "0001.png", "at-50.svg"}) {
    host::configure({"--headless", "--svg", svgs, "--wav", svgs + "/" + name});
    host::configure({"--headless"});
    EXPECT_TRUE(std::filesystem::is_regular_file(svgs + "/" + name)) << name;
  }
  // One picture folder may hold the other, under a name of its own, or be the other.
  for (const std::string& inner : {shots, shots + "/svg", shots + "/0002.svg"}) {
    host::configure({"--headless", "--shots", shots, "--svg", inner});
    host::configure({"--headless"});
    EXPECT_TRUE(std::filesystem::is_directory(inner)) << inner;
  }
  // A link to the --shots folder is the same folder.
  std::filesystem::create_directory_symlink(shots, dir / "link");
  EXPECT_THROW(host::configure({"--headless", "--shots", shots, "--wav", (dir / "link" / "final.png").string()}),
               host::UsageError);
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

// A tmpfs of its own with room for `entries` files or folders, for a disk
// that fills at a known point; mounting needs root.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path at, int entries) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    // The tmpfs's own root takes an inode.
    const std::string options = "size=1m,nr_inodes=" + std::to_string(entries + 1);
    if (mount("tortel-test", at_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      refusal_ = std::string("cannot mount a small tmpfs to fill (root may): ") + std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& refusal() const { return refusal_; }
  const std::filesystem::path& path() const { return at_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string refusal_;
};

// A disk that fills while the run makes its files is no bad option: exit
// code 6 with the system's reason (no usage text), and whatever the run had
// made is gone again.
TEST(Init, AFullDiskAtStartUpExitsWith6AndLeavesNothing) {
  const auto dir = scratch("full-at-start");
  const struct {
    int entries;  // the disk's room
    std::vector<std::string> words;  // % is the disk's folder
    const char* told;
  } cases[] = {
      {2, {"--shots", "%/a/b/c/d"},
       "^prog: --shots: cannot create the folder \"[^\n]*/a/b/c/d\": No space left on device\n$"},
      {1, {"--shots", "%/shots", "--wav", "%/speaker.wav"},
       "^prog: --wav: cannot create [^\n]*/speaker.wav.part: No space left on device\n$"},
      {1, {"--wav", "%/shots/speaker.wav", "--shots", "%/shots"},
       "^prog: --wav: cannot create [^\n]*/shots/speaker.wav.part: No space left on device\n$"},
      {2, {"--svg", "%/a/b/c/d"}, "^prog: --svg: cannot create the folder \"[^\n]*/a/b/c/d\": No space left on device\n$"},
      {2, {"--shots", "%/shots", "--svg", "%/shots/svg", "--wav", "%/speaker.wav"},
       "^prog: --wav: cannot create [^\n]*/speaker.wav.part: No space left on device\n$"},
  };
  for (const auto& c : cases) {
    const SmallDisk disk(dir / "disk", c.entries);
    if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
    std::vector<std::string> words = {"--headless"};
    for (std::string word : c.words) {
      if (const auto at = word.find('%'); at != std::string::npos) word.replace(at, 1, disk.path().string());
      words.push_back(word);
    }
    EXPECT_EXIT(init_with(words), ::testing::ExitedWithCode(6), c.told) << words[2];
    EXPECT_TRUE(std::filesystem::is_empty(disk.path())) << words[2];
  }
}

// /proc takes no folder: a user who may not write there is refused before
// anything starts (a bad option, exit code 2); root may, as far as the
// permissions go, and the system refuses when the folder is made.
TEST(Init, AFolderThatCannotBeMadeIsNamed) {
  EXPECT_EXIT(init_with({"--headless", "--shots", "/proc/forbidden"}),
              ::testing::ExitedWithCode(geteuid() == 0 ? 6 : 2),
              "^prog: --shots: cannot[^\n]* the folder \"/proc/forbidden\": ");
}

// Waits, on a thread of its own, until the process's main thread is blocked
// opening the path, then interrupts it with SIGINT, as Ctrl+C would. Gives up
// after a minute, opening the FIFO's other end so that the test cannot hang.
void interrupt_when_opening(const std::string& path, pthread_t main_thread) {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);  // the signal is for the main thread
  const std::string syscall_file = "/proc/self/task/" + std::to_string(getpid()) + "/syscall";
  for (int attempt = 0; attempt < 60'000; ++attempt) {
    std::ifstream file(syscall_file);
    long number = -1;
    std::string dirfd, name;
    file >> number >> dirfd >> name;
    if (number == SYS_openat && name.rfind("0x", 0) == 0) {
      const auto* opened = reinterpret_cast<const char*>(std::stoull(name, nullptr, 16));
      if (path == opened) {
        pthread_kill(main_thread, SIGINT);
        return;
      }
    }
    usleep(1000);
  }
  open(path.c_str(), O_RDONLY | O_NONBLOCK);
}

// Opening a FIFO waits for its reader; an open interrupted by a signal is a
// system failure too.
TEST(Init, AnInterruptedOpenOfTheRecordingExitsWith6AndLeavesNothing) {
  const auto dir = scratch("fifo");
  const std::string fifo = (dir / "speaker.wav").string(), shots = (dir / "shots").string();
  const std::string svgs = (dir / "svg" / "pictures").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  EXPECT_EXIT(
      {
        std::thread(interrupt_when_opening, fifo, pthread_self()).detach();
        init_with({"--headless", "--shots", shots, "--svg", svgs, "--wav", fifo});
      },
      ::testing::ExitedWithCode(6), "^prog: --wav: cannot open [^\n]*/speaker.wav: Interrupted system call\n$");
  EXPECT_FALSE(std::filesystem::exists(shots)) << "the folder made for the shots is gone again";
  EXPECT_FALSE(std::filesystem::exists(dir / "svg")) << "the folders made for the SVG pictures are gone again";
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
  for (const char* word : {"--scale", "--fullscreen", "--mute", "--volume", "--headless", "--keys", "--shots", "--svg", "--wav",
                           "--speed", "--seed", "--adapter", "--fit", "--help", "--version", "Alt+Enter", "F11",
                           "Alt+1 .. Alt+4", "Alt+A", "Alt+S", "Alt+V", "Alt+P", "Alt+F", "Alt+M", "Alt+- / Alt++", "Alt+H",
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
