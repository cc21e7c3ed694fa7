// options.h - the command-line options of every program on the platform layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/services/script.h"
#include "platform/services/speed.h"

namespace services {

struct Options {
  bool headless = false;
  int scale = 0;  // 0: chosen from the desktop
  backend::Fit fit = backend::Fit::integer;
  bool fullscreen = false;
  bool mute = false;
  int volume = 50;
  std::optional<std::vector<ScriptStep>> keys;
  std::string shots_dir;  // empty: no shots
  std::vector<std::int64_t> shot_times_ms;  // --shot-at, in rising order
  std::string wav_path;   // empty: no recording
  std::string svg_dir;    // empty: no SVG pictures
  SpeedModel speed;
  std::optional<std::uint64_t> seed;
  int adapter = graph::VGA;  // a driver number, or GR_NOT_DETECTED
  bool monochrome = false;    // vga-mono: the VGA has a monochrome display
  bool help = false;
  bool version = false;
  host::ProgramOptionValues program_values;  // the program's own options, in order
};

// Parses the words (without the program name); "--name value" and
// "--name=value" alike. Throws host::UsageError naming the bad word. Reads the
// file of --keys @FILE (standard input for @-). The program's own options are
// gathered in program_values.
Options parse_options(const std::vector<std::string>& args, const std::vector<host::ProgramOption>& own = {});

// The usage text (options, hotkeys, exit codes).
std::string usage_text();

// The lines of --help that explain a program's own options.
std::string program_usage_text(const std::vector<host::ProgramOption>& own);

}  // namespace services
