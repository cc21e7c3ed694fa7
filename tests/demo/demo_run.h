// demo_run.h - runs tortdemo headless as a user would, with a key script, and
// reads back what it showed: exit code, console output and the screen shots
// taken at each key read, as VGA colour numbers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture.h"
#include "shot.h"
#include "text.h"

namespace demotest {

// The VGA colour numbers the demo's screens use.
enum Colour : int { black = 0, blue = 1, red = 4, light_blue = 9, light_red = 12, yellow = 14 };

// A shot read back from its PNG: one VGA colour number per pixel.
using test_support::Shot;

// A rectangle of screen pixels, corners included.
using test_support::Rect;

// How many pixels of the region have the colour.
using test_support::count;
// True when every pixel of the region has the colour.
using test_support::all;
// The smallest rectangle holding the region's pixels of that colour, if any.
using test_support::bounds;
// True when the outline of the rectangle (its four edges) has the colour.
using test_support::outline;

// Whether a shot shows a text (code page 437 bytes, "..."_cp437) with its
// top-left corner at (x, y) in a colour, in the default font at size 1 unless
// a style says otherwise, or several texts at once; the drawing of the same
// texts by the graphics service in a fresh context is the reference
// (tests/support/text.h).
using test_support::PlacedText;
using test_support::text_at;
using test_support::texts_at;
using test_support::TextStyle;

// One run of the demo. Its folder goes away with it unless a test has failed,
// so that a failure can be looked at.
struct Run {
  Run() = default;
  Run(Run&& other) noexcept;
  Run& operator=(Run&&) = delete;
  ~Run();

  std::string folder;
  int exit_code = -1;
  std::string out;    // standard output
  std::string err;    // standard error
  std::string shots;  // the folder of the shots
  std::vector<std::string> shot_names;  // sorted: 0001.png, ..., final.png

  // The shot taken at the n-th key read (1-based).
  Shot shot(int n) const;
  Shot final_shot() const;
  // How many numbered shots (key reads) there are.
  int key_reads() const;
};

// Runs tortdemo --headless --speed max --shots DIR --keys @FILE with the key
// script and the extra options. name keeps the runs of a test apart.
Run run_demo(const std::string& name, const std::string& keys, const std::vector<std::string>& options = {});

// Runs another program of the build's top folder in the same way: headless at
// --speed max with --shots, the key script only when keys are given, input on
// standard input. name keeps its runs apart from the demo's.
Run run_program(const std::string& program, const std::string& name, const std::optional<std::string>& keys,
                const std::vector<std::string>& options = {}, const std::string& input = "");

// The same run for every test of this process that asks for it by name (each
// test program runs a chapter once and looks at its screens).
const Run& shared_run(const std::string& name, const std::string& keys);

// True when code line k (1..4) of the Programming pane shows text.
bool pane_line_shown(const Shot& shot, int k);
// Code line k (1..4) of the Programming pane reads the text (code page 437
// bytes) inside the pane, with nothing else on its row of the pane; an empty
// text: the row is blank.
testing::AssertionResult pane_line_reads(const Shot& shot, int k, std::string_view text);
// The title bar reads the title, centred, and "(DEMO)" at its right.
testing::AssertionResult title_reads(const Shot& shot, std::string_view title);
// The key prompt box shows its three lines.
testing::AssertionResult prompt_shown(const Shot& shot);

// A key script that answers n prompts with a plain key.
std::string answers(int n);

// How many key reads a run makes whose script is keys, then a key typed ms after
// the last of them was read, then Escape: a key that lands before the next
// prompt is thrown away there, and Escape answers that prompt instead.
int reads_with_key_after(const std::string& name, const std::string& keys, int ms);

}  // namespace demotest
