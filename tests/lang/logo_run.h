// logo_run.h - running Logo texts on the headless screen for the language's
// tests: the screen and turtle put back to one start state, the turtle
// commands and printed lines recorded, and the same start for a drawing made
// by direct library calls on a fresh screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compare.h"
#include "fresh_screen.h"
#include "lang/logo.h"
#include "picture.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace logo_test {

// Opens the headless screen once per process.
inline void open_screen() {
  if (graph::screen() != nullptr) return;
  host::configure({"--headless", "--speed", "max"});
  tortel::startup();
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  ASSERT_EQ(graph::graphresult(), graph::GR_OK);
}

// The start of every run: a blank screen that is the turtle window (clipped),
// the turtle hidden at its centre, heading 0, pen down, white, no pause and no
// construction lines. The turtle is marked hidden first, so that no image is
// taken off a screen it was never drawn on.
inline void start_state() {
  tortel::turtle = false;
  tortel::pause = 0;
  tortel::escs(false, false, false);
  graph::setbkcolor(graph::BLACK);
  graph::setcolor(graph::WHITE);
  tortel::windturtle(0, 0, static_cast<std::int16_t>(graph::getmaxx()), static_cast<std::int16_t>(graph::getmaxy()),
                     true);
  tortel::clearscr();
}

struct Command {
  std::string name;  // the library's name (or the English one)
  std::vector<double> inputs;
  logo::Position where;
  std::vector<std::vector<double>> stack;  // each active procedure's input values, outermost first
  bool operator==(const Command&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Command& c) {
  out << c.name << " [";
  for (double input : c.inputs) out << ' ' << input;
  out << " ] at " << c.where.line << ":" << c.where.column << " stack";
  for (const auto& frame : c.stack) {
    out << " (";
    for (double value : frame) out << ' ' << value;
    out << " )";
  }
  return out;
}

class Recorder : public logo::Observer {
 public:
  bool before(const logo::CommandEvent& event) override {
    Command command;
    command.name = *event.primitive.library != '\0' ? event.primitive.library : event.primitive.en_long;
    command.inputs.assign(event.inputs.begin(), event.inputs.end());
    command.where = event.where;
    for (const logo::Frame& frame : event.stack) {
      std::vector<double> values;
      for (const auto& [symbol, value] : frame.locals) values.push_back(value.number);
      command.stack.push_back(values);
    }
    commands.push_back(std::move(command));
    return stop_at < 0 || static_cast<int>(commands.size()) < stop_at;
  }
  void print(const std::string& line) override { printed.push_back(line); }

  std::vector<Command> commands;
  std::vector<std::string> printed;
  int stop_at = -1;  // the command (from 1) before which before() stops the program
};

struct Turtle {
  int x, y, heading;
  bool pen, shown;
  int colour;
  bool operator==(const Turtle&) const = default;
};
inline Turtle turtle_now() {
  return {tortel::xcor, tortel::ycor, tortel::heading, tortel::pen, tortel::turtle, graph::getcolor()};
}
inline std::ostream& operator<<(std::ostream& out, const Turtle& t) {
  return out << "(" << t.x << ", " << t.y << ") heading " << t.heading << (t.pen ? " pen down" : " pen up")
             << (t.shown ? " shown" : " hidden") << " colour " << t.colour;
}

// The outcome of one run: its error, if any, and what it did.
struct Run {
  std::optional<logo::Error> error;
  bool stopped = false;
  Recorder recorder;
  std::int64_t steps = 0;
};

// Parses and runs a text from the start state; a parse error fails the test.
inline Run run(const std::string& text, logo::RunOptions options = {}, int stop_at = -1) {
  Run result;
  result.recorder.stop_at = stop_at;
  logo::Workspace workspace;
  const logo::Chunk chunk = logo::parse(workspace, text);
  EXPECT_TRUE(chunk.errors.empty()) << text << "\n"
                                    << (chunk.errors.empty() ? "" : chunk.errors[0].message(logo::Language::en));
  if (!chunk.errors.empty()) return result;
  start_state();
  logo::Interpreter interpreter(workspace, result.recorder, options);
  try {
    interpreter.run(chunk);
  } catch (const logo::Error& error) {
    result.error = error;
  } catch (const logo::Stopped&) {
    result.stopped = true;
  }
  result.steps = interpreter.steps();
  return result;
}

// The Logo text's picture and turtle against those of direct library calls
// from the same start on a fresh screen.
inline void expect_same_as_library(const std::string& text, const std::function<void()>& library) {
  const Run logo_run = run(text);
  ASSERT_FALSE(logo_run.error) << text << ": " << logo_run.error->message(logo::Language::en);
  const test_support::Picture drawn = test_support::screen("the Logo program's screen");
  const Turtle logo_turtle = turtle_now();
  Turtle library_turtle{};
  const test_support::Picture expected = test_support::drawn_alone([&] {
    start_state();
    library();
    library_turtle = turtle_now();
  });
  EXPECT_TRUE(test_support::same_picture(drawn, expected)) << text;
  EXPECT_EQ(logo_turtle, library_turtle) << text;
  // The screen under test is the current one again: leave the turtle's image off the books.
  tortel::turtle = false;
}

}  // namespace logo_test
