// demo_run.cpp - runs tortdemo in a child process and reads its PNG shots.
#include "demo_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace demotest {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, with no error raised.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Single quotes keep the shell from interpreting anything inside. A quote in the word closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string numbered(int n) {
  std::string name = std::to_string(n);
  // 7 gives 0007.png. The min stops the unsigned subtraction from wrapping on longer numbers:
  // 12345 gets no zeros and stays 12345.png.
  return std::string(4 - std::min<std::size_t>(4, name.size()), '0') + name + ".png";
}

}  // namespace

Run::Run(Run&& other) noexcept
    : folder(std::move(other.folder)),
      exit_code(other.exit_code),
      out(std::move(other.out)),
      err(std::move(other.err)),
      shots(std::move(other.shots)),
      shot_names(std::move(other.shot_names)) {
  // The destructor deletes whatever folder is named, and a moved-from string may keep its text, so
  // the source must be emptied or it would delete the files the new owner still reads.
  other.folder.clear();
}

Run::~Run() {
  // The failed test count also covers tests that have already ended, which matters for the runs
  // held by shared_run: they are destroyed at program exit.
  const bool failed = testing::Test::HasFailure() || testing::UnitTest::GetInstance()->failed_test_count() > 0;
  if (!folder.empty() && !failed) {
    std::error_code ignored;
    // With an error_code a failed deletion does not throw, which in a destructor would end the
    // process.
    fs::remove_all(folder, ignored);
  }
}

Shot Run::shot(int n) const { return Shot::load((fs::path(shots) / numbered(n)).string()); }

Shot Run::final_shot() const { return Shot::load((fs::path(shots) / "final.png").string()); }

int Run::key_reads() const {
  return static_cast<int>(std::count_if(shot_names.begin(), shot_names.end(),
                                        [](const std::string& name) { return name != "final.png"; }));
}

Run run_demo(const std::string& name, const std::string& keys, const std::vector<std::string>& options) {
  return run_program("tortdemo", name, keys, options);
}

Run run_program(const std::string& program, const std::string& name, const std::optional<std::string>& keys,
                const std::vector<std::string>& options, const std::string& input) {
  // Test processes may run side by side, each with its own folders.
  const fs::path folder = fs::path(TORTEL_BINARY_DIR) / "tests" / "demo" / "runs" /
                          (name + "-" + std::to_string(::getpid()));
  // Shots left under the same name and process id would be counted as key reads of this run. For
  // the same reason two live runs of one process must not share a name: the second would delete
  // the first one's folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path shots = folder / "shots";
  std::string command = shell_quote((fs::path(TORTEL_BINARY_DIR) / program).string()) +
                        " --headless --speed max --shots " + shell_quote(shots.string());
  // An empty script differs from none: it is still written and passed with --keys.
  if (keys) {
    std::ofstream script(folder / "keys.txt", std::ios::binary);
    script << *keys;
    command += " --keys " + shell_quote("@" + (folder / "keys.txt").string());
  }
  {
    // The block closes the stream, and so flushes the text to disk, before the command below reads
    // the file.
    std::ofstream in(folder / "in.txt", std::ios::binary);
    in << input;
  }
  for (const std::string& option : options) command += " " + shell_quote(option);
  command += " <" + shell_quote((folder / "in.txt").string());
  command += " >" + shell_quote((folder / "out.txt").string()) + " 2>" + shell_quote((folder / "err.txt").string());
  const int status = std::system(command.c_str());

  Run run;
  run.folder = folder.string();
  // The status is the shell's wait status, whose exit code means something only after a normal
  // exit; anything else gives -1.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(folder / "out.txt");
  run.err = read_file(folder / "err.txt");
  run.shots = shots.string();
  // Iterating over a folder that does not exist would throw, so a program that made no shots
  // folder leaves the list empty.
  if (fs::exists(shots))
    for (const auto& entry : fs::directory_iterator(shots)) run.shot_names.push_back(entry.path().filename().string());
  // Directory order is unspecified. Digits sort before letters, which puts final.png after the
  // numbered shots.
  std::sort(run.shot_names.begin(), run.shot_names.end());
  // The programs are built with the sanitizers too: what they find fails the test.
  for (const char* report : {"Sanitizer", "runtime error:"})
    if (run.err.find(report) != std::string::npos) ADD_FAILURE() << program << " " << name << ":\n" << run.err;
  // ADD_FAILURE does not stop the test, so the caller still gets the run, and its folder is kept.
  return run;
}

const Run& shared_run(const std::string& name, const std::string& keys) {
  static std::map<std::string, Run> runs;
  // Only the name is looked up: a later call with the same name and other keys gets the first run
  // back. Map entries do not move, so references handed out earlier stay valid.
  auto found = runs.find(name);
  if (found == runs.end()) found = runs.emplace(name, run_demo(name, keys)).first;
  return found->second;
}

namespace {

// The pane's face is (272, 415)-(607, 463), its outline on the face's edges;
// code line k starts at (280, 420 + 10 (k - 1)) in the 8 x 8 font.
constexpr int PANE_INSIDE_LEFT = 273, PANE_INSIDE_TOP = 416, PANE_INSIDE_RIGHT = 606, PANE_INSIDE_BOTTOM = 462;
constexpr int PANE_TEXT_X = 280, GLYPH = 8;
int pane_line_top(int k) { return 420 + 10 * (k - 1); }

}  // namespace

bool pane_line_shown(const Shot& shot, int k) {
  const int top = pane_line_top(k);
  return count(shot, yellow, {PANE_INSIDE_LEFT, top, PANE_INSIDE_RIGHT, top + GLYPH - 1}) > 0;
}

testing::AssertionResult pane_line_reads(const Shot& shot, int k, std::string_view text) {
  const int top = pane_line_top(k), bottom = top + GLYPH - 1;
  // First column after the text: 34 characters end at 280 + 272 = 552. An empty text gives 280, so
  // the two counts below cover the whole row.
  const int text_end = PANE_TEXT_X + GLYPH * static_cast<int>(text.size());
  if (!text.empty()) {
    // A line longer than the pane runs on over its outline: read up to there.
    testing::AssertionResult shown = text_at(shot, PANE_TEXT_X, top, text, yellow, {},
                                             Rect{PANE_INSIDE_LEFT, PANE_INSIDE_TOP, PANE_INSIDE_RIGHT, PANE_INSIDE_BOTTOM});
    if (!shown) return testing::AssertionFailure() << "pane line " << k << ": " << shown.message();
  }
  const long before = count(shot, yellow, {PANE_INSIDE_LEFT, top, PANE_TEXT_X - 1, bottom});
  // 40 characters leave columns 600 to 606 to check; 41 would start at 608, past the inside edge,
  // so nothing is left to count.
  const long after = text_end > PANE_INSIDE_RIGHT ? 0 : count(shot, yellow, {text_end, top, PANE_INSIDE_RIGHT, bottom});
  if (before + after > 0)
    return testing::AssertionFailure() << "pane line " << k << " of " << shot.path() << " has " << before + after
                                       << " more yellow pixels beside its text";
  return testing::AssertionSuccess();
}

testing::AssertionResult title_reads(const Shot& shot, std::string_view title) {
  // Centred on 640 pixels in the 8 x 8 font: 319.5 - 4 x length rounds up.
  const int x = 320 - 4 * static_cast<int>(title.size());
  // Ten characters start at 280. The length must be in code page 437 bytes, one per character, or
  // the centring shifts.
  for (const auto& [at, text] : {std::pair{x, title}, std::pair{570, std::string_view("(DEMO)")}}) {
    testing::AssertionResult shown = text_at(shot, at, 4, text, yellow);
    if (!shown) return testing::AssertionFailure() << "title bar: " << shown.message();
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult prompt_shown(const Shot& shot) {
  // The box's face starts at (15, 419); its lines at (18, 423), 10 apart.
  const std::string_view lines[] = {"Press. 1 touche", "pour la suite", "(ESC = Abandon)"};
  for (int i = 0; i < 3; ++i) {
    testing::AssertionResult shown = text_at(shot, 18, 423 + 10 * i, lines[i], yellow);
    if (!shown) return testing::AssertionFailure() << "key prompt: " << shown.message();
  }
  return testing::AssertionSuccess();
}

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string answers(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

int reads_with_key_after(const std::string& name, const std::string& keys, int ms) {
  // The delay is part of the run's name, so calls that differ only in ms get separate folders.
  // With 52 keys before the tree, the trees test expects 53 reads at 990 ms and 54 at 1010.
  return run_demo(name + "-key-" + std::to_string(ms), keys + "{WAIT " + std::to_string(ms) + "}y{ESC}").key_reads();
}

}  // namespace demotest
