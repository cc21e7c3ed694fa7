// soak.cpp - runs tortdemo headless with many generated key scripts and checks
// that every run ends by itself, cleanly, within a bounded virtual time.
//
// A script is a random mix of plain keys (the answers O, N, o and n among
// them), extended keys, a rare Escape and a few {WAIT n}, drawn from a seed, so
// a failing run can be repeated with its seed alone. A run passes when tortdemo
// exits with code 0 before the wall-clock limit, its stderr holds no sanitizer
// report, and its recorded WAV (which the headless host fills with the virtual
// time that passed, sound or silence) is no longer than the virtual-time bound.
//
// Usage: soak DEMO RUNS [FIRST_SEED]   (prints "N passed, M failed"; exit 1 on a failure)
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr auto WALL_LIMIT = std::chrono::seconds(120);
// The demo's own delays and pauses with every prompt answered at once take
// well under three minutes of virtual time; the scripts add at most 40 waits
// of at most 4 s each.
constexpr double VIRTUAL_LIMIT_S = 600.0;
constexpr std::uint32_t WAV_BYTES_PER_SECOND = 44100 * 2;
constexpr std::size_t WAV_HEADER_BYTES = 44;

// A small, fully specified generator, so a seed means the same script on every
// machine and standard library.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
  // A number in 0..n-1.
  std::uint32_t below(std::uint32_t n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(((state_ >> 32) * n) >> 32);
  }

 private:
  std::uint64_t state_;
};

constexpr std::array plain_keys{"O", "N", "o", "n", "x", "a", "Z", "7", " ", "é", "à", "ç", "{{", "{ENTER}", "{TAB}",
                                "{BS}", "{SPACE}"};
constexpr std::array extended_keys{"{UP}",  "{DOWN}", "{LEFT}", "{RIGHT}", "{HOME}", "{END}", "{PGUP}",
                                   "{PGDN}", "{INS}", "{DEL}",  "{F1}",    "{F5}",   "{F12}"};

std::string make_script(std::uint64_t seed) {
  Generator random(seed);
  const std::uint32_t length = 40 + random.below(360);
  std::string script;
  int waits = 0;
  for (std::uint32_t i = 0; i < length; ++i) {
    const std::uint32_t roll = random.below(1000);
    if (roll < 3) {
      script += "{ESC}";
    } else if (roll < 60 && waits < 40) {
      script += "{WAIT " + std::to_string(random.below(4000)) + "}";
      ++waits;
    } else if (roll < 220) {
      script += extended_keys[random.below(extended_keys.size())];
    } else {
      script += plain_keys[random.below(plain_keys.size())];
    }
  }
  return script;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  bool passed = false;
  std::string why;
};

Outcome run_once(const std::string& demo, const fs::path& folder, std::uint64_t seed) {
  const std::string script = make_script(seed);
  const fs::path keys = folder / "keys.txt", wav = folder / "run.wav", err = folder / "err.txt";
  std::ofstream(keys, std::ios::binary) << script;
  const std::vector<std::string> words{demo,     "--headless", "--speed", "max",          "--seed",
                                       std::to_string(seed), "--wav", wav.string(), "--keys", "@" + keys.string()};
  std::vector<char*> argv;
  for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, demo.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {false, "cannot start " + demo};

  const auto deadline = std::chrono::steady_clock::now() + WALL_LIMIT;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return {false, "still running after the wall-clock limit"};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string errors = read_file(err);
  if (!WIFEXITED(status)) return {false, "ended by signal " + std::to_string(WTERMSIG(status))};
  if (WEXITSTATUS(status) != 0) return {false, "exit code " + std::to_string(WEXITSTATUS(status)) + "\n" + errors};
  for (const char* report : {"Sanitizer", "runtime error:"})
    if (errors.find(report) != std::string::npos) return {false, "sanitizer report:\n" + errors};
  std::error_code no_file;
  const auto wav_bytes = fs::file_size(wav, no_file);
  if (no_file) return {false, "no WAV written"};
  const double virtual_s = static_cast<double>(wav_bytes - WAV_HEADER_BYTES) / WAV_BYTES_PER_SECOND;
  if (virtual_s > VIRTUAL_LIMIT_S) return {false, "ran " + std::to_string(virtual_s) + " s of virtual time"};
  return {true, {}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: soak DEMO RUNS [FIRST_SEED]\n";
    return 2;
  }
  const std::string demo = argv[1];
  const long runs = std::strtol(argv[2], nullptr, 10);
  const std::uint64_t first_seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
  if (runs <= 0) {
    std::cerr << "soak: RUNS must be a positive whole number\n";
    return 2;
  }
  const fs::path folder = fs::temp_directory_path() / ("tortel-soak-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  long passed = 0, failed = 0;
  for (long i = 0; i < runs; ++i) {
    const std::uint64_t seed = first_seed + static_cast<std::uint64_t>(i);
    const Outcome outcome = run_once(demo, folder, seed);
    if (outcome.passed) {
      ++passed;
    } else {
      ++failed;
      std::cout << "seed " << seed << " failed: " << outcome.why << "\n  keys: " << make_script(seed) << '\n';
    }
  }
  fs::remove_all(folder);
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}
