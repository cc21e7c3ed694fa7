// session.cpp - one run of a Logo program on the turtle's screen.
//
// Escape is watched between turtle commands in a window or a page: at every
// command while the turtle waits (a pause or WAIT), otherwise once a
// millisecond has passed, so a fast program pays almost nothing for it. Other
// keys typed meanwhile are dropped. Headless no one can press a key, and the
// key script is kept for the program's own reads (INFOTORTUE, the last key).
#include "atelier/session.h"

#include <chrono>
#include <ostream>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace atelier {

namespace {

constexpr std::uint8_t ESCAPE = 27;
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(1);

TurtleState now() { return {tortel::xcor, tortel::ycor, tortel::heading}; }

void state_json(std::string& out, const TurtleState& state) {
  out += "{\"x\":" + std::to_string(state.x) + ",\"y\":" + std::to_string(state.y) +
         ",\"heading\":" + std::to_string(state.heading) + "}";
}

class Watcher final : public logo::Observer {
 public:
  Watcher(const Settings& settings, std::ostream& out) : settings_(settings), out_(out) {}

  bool before(const logo::CommandEvent& event) override {
    if (settings_.watch_escape && escape_pressed(event)) return false;
    before_ = now();
    // Headless with no key left, the panel would end the program: it closes at once instead.
    unseen_panel_ = is_panel(event) && !host::keys_can_come();
    if (unseen_panel_) host::run_unseen(true);
    return true;
  }

  void after(const logo::CommandEvent& event) override {
    if (unseen_panel_) host::run_unseen(false);
    if (settings_.trace != nullptr) {
      *settings_.trace << trace_line(event, before_, now(), tortel::pen, graph::getcolor()) << '\n';
    }
  }

  void print(const std::string& line) override { out_ << line << std::endl; }

 private:
  static bool is_panel(const logo::CommandEvent& event) {
    return std::string_view(event.primitive.library) == "infotur";
  }

  bool escape_pressed(const logo::CommandEvent& event) {
    const auto time = std::chrono::steady_clock::now();
    const bool waits = tortel::pause > 0 || std::string_view(event.primitive.library) == "delay";
    if (!waits && time - last_poll_ < POLL_INTERVAL) return false;
    last_poll_ = time;
    while (crt::keypressed()) {
      if (crt::readkey() == ESCAPE) return true;
    }
    return false;
  }

  const Settings& settings_;
  std::ostream& out_;
  TurtleState before_;
  bool unseen_panel_ = false;
  std::chrono::steady_clock::time_point last_poll_{};
};

}  // namespace

void prepare_screen() {
  graph::setbkcolor(graph::BLACK);
  graph::setcolor(graph::WHITE);
  tortel::windturtle(0, 0, static_cast<std::int16_t>(graph::getmaxx()), static_cast<std::int16_t>(graph::getmaxy()),
                     true);
  tortel::clearscr();
  tortel::pause = 0;
  tortel::showturtle();
}

Outcome run(logo::Workspace& workspace, const logo::Chunk& chunk, const Settings& settings, std::string_view file,
            std::string_view source, std::ostream& out, std::ostream& err) {
  Watcher watcher(settings, out);
  logo::RunOptions options;
  options.max_steps = settings.max_steps;
  options.max_depth = settings.max_depth;
  options.language = settings.language;
  logo::Interpreter interpreter(workspace, watcher, options);
  try {
    interpreter.run(chunk);
    return Outcome::ended;
  } catch (const logo::Error& error) {
    err << logo::describe(error, settings.language, file, source);
    return Outcome::failed;
  } catch (const logo::Stopped&) {
    err << (settings.language == logo::Language::fr ? "Programme arrêté (Échap).\n" : "Program stopped (Escape).\n");
    return Outcome::stopped;
  }
}

std::string trace_line(const logo::CommandEvent& event, const TurtleState& before, const TurtleState& after,
                       bool pen, int colour) {
  const logo::Primitive& p = event.primitive;
  // The library's name where the command has one, so that traces compare across languages.
  std::string name = *p.library != '\0' ? p.library : p.en_long;
  std::string out = "{\"line\":" + std::to_string(event.where.line) + ",\"command\":\"" + name + "\",\"inputs\":[";
  for (std::size_t i = 0; i < event.inputs.size(); ++i) {
    if (i > 0) out += ',';
    out += logo::number_text(event.inputs[i]);
  }
  out += "],\"before\":";
  state_json(out, before);
  out += ",\"after\":";
  state_json(out, after);
  out += ",\"pen\":";
  out += pen ? "true" : "false";
  out += ",\"color\":" + std::to_string(colour) + "}";
  return out;
}

}  // namespace atelier
