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

namespace demotest {

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string numbered(int n) {
  std::string name = std::to_string(n);
  return std::string(4 - std::min<std::size_t>(4, name.size()), '0') + name + ".png";
}

}  // namespace

long count(const Shot& shot, int colour, Rect region) {
  long n = 0;
  for (int y = region.top; y <= region.bottom; ++y)
    for (int x = region.left; x <= region.right; ++x) n += shot.at(x, y) == colour;
  return n;
}

bool all(const Shot& shot, int colour, Rect region) {
  const long area = static_cast<long>(region.right - region.left + 1) * (region.bottom - region.top + 1);
  return count(shot, colour, region) == area;
}

std::optional<Rect> bounds(const Shot& shot, int colour, Rect region) {
  std::optional<Rect> found;
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      if (shot.at(x, y) != colour) continue;
      if (!found) found = Rect{x, y, x, y};
      found->left = std::min(found->left, x);
      found->right = std::max(found->right, x);
      found->top = std::min(found->top, y);
      found->bottom = std::max(found->bottom, y);
    }
  }
  return found;
}

bool outline(const Shot& shot, int colour, Rect box) {
  return all(shot, colour, {box.left, box.top, box.right, box.top}) &&
         all(shot, colour, {box.left, box.bottom, box.right, box.bottom}) &&
         all(shot, colour, {box.left, box.top, box.left, box.bottom}) &&
         all(shot, colour, {box.right, box.top, box.right, box.bottom});
}

Run::Run(Run&& other) noexcept
    : folder(std::move(other.folder)),
      exit_code(other.exit_code),
      out(std::move(other.out)),
      err(std::move(other.err)),
      shots(std::move(other.shots)),
      shot_names(std::move(other.shot_names)) {
  other.folder.clear();
}

Run::~Run() {
  const bool failed = testing::Test::HasFailure() || testing::UnitTest::GetInstance()->failed_test_count() > 0;
  if (!folder.empty() && !failed) {
    std::error_code ignored;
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
  // Test processes may run side by side, each with its own folders.
  const fs::path folder = fs::path(TORTEL_BINARY_DIR) / "tests" / "demo" / "runs" /
                          (name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path shots = folder / "shots";
  {
    std::ofstream script(folder / "keys.txt", std::ios::binary);
    script << keys;
  }
  std::string command = shell_quote((fs::path(TORTEL_BINARY_DIR) / "tortdemo").string()) +
                        " --headless --speed max --shots " + shell_quote(shots.string()) + " --keys " +
                        shell_quote("@" + (folder / "keys.txt").string());
  for (const std::string& option : options) command += " " + shell_quote(option);
  command += " >" + shell_quote((folder / "out.txt").string()) + " 2>" + shell_quote((folder / "err.txt").string());
  const int status = std::system(command.c_str());

  Run run;
  run.folder = folder.string();
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(folder / "out.txt");
  run.err = read_file(folder / "err.txt");
  run.shots = shots.string();
  if (fs::exists(shots))
    for (const auto& entry : fs::directory_iterator(shots)) run.shot_names.push_back(entry.path().filename().string());
  std::sort(run.shot_names.begin(), run.shot_names.end());
  // The demo is built with the sanitizers too: what they find fails the test.
  for (const char* report : {"Sanitizer", "runtime error:"})
    if (run.err.find(report) != std::string::npos) ADD_FAILURE() << "tortdemo " << name << ":\n" << run.err;
  return run;
}

const Run& shared_run(const std::string& name, const std::string& keys) {
  static std::map<std::string, Run> runs;
  auto found = runs.find(name);
  if (found == runs.end()) found = runs.emplace(name, run_demo(name, keys)).first;
  return found->second;
}

bool pane_line_shown(const Shot& shot, int k) {
  const int top = 420 + 10 * (k - 1);
  return count(shot, yellow, {273, top, 606, top + 7}) > 0;
}

std::string answers(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

}  // namespace demotest
