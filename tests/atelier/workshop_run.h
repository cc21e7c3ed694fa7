// workshop_run.h - runs the workshop headless with a key script and a state
// folder of its own (where the history is kept), and where its screen's parts are.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo_run.h"

namespace workshoptest {

// The turtle window of the workshop at 640 x 480.
inline constexpr test_support::Rect TURTLE_WINDOW{1, 18, 638, 373};
// The pane's face starts at (8, 389); its rows of text at x = 16, y = 394 + 10 k.
inline constexpr int INPUT_X = 16, INPUT_Y = 454;
constexpr int row_y(int row) { return 394 + 10 * row; }

inline std::filesystem::path state_folder(const std::string& name) {
  return std::filesystem::path(TORTEL_BINARY_DIR) / "tests" / "atelier" / "state" / name;
}

inline void clear_state(const std::string& name) { std::filesystem::remove_all(state_folder(name)); }

// The history file a run left, as text.
inline std::string history_of(const std::string& name) {
  std::ifstream in(state_folder(name) / "tortel" / "atelier-history", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// atelier with no program, in French unless said otherwise; fresh: a new state folder.
inline demotest::Run workshop(const std::string& name, const std::string& keys,
                              const std::vector<std::string>& options = {"--lang", "fr"}, bool fresh = true) {
  if (fresh) clear_state(name);
  ::setenv("XDG_STATE_HOME", state_folder(name).c_str(), 1);
  return demotest::run_program("atelier", "workshop-" + name, keys, options);
}

}  // namespace workshoptest
