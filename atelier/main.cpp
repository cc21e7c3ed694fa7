// main.cpp - ATELIER, the turtle's workshop: runs a Logo program (French or
// English words) on the Tortel turtle, in the window, headless or in the page,
// then waits for a key. --check only reports the program's errors. With no
// program it opens the interactive workshop; --watch runs a file again each
// time it is saved.
//
// Exit codes: 0 the program ended (or was stopped with Escape), 1 an error in
// the program (told on stderr with its line and column), 2 usage, 4 the trace
// could not be written completely, as the platform's programs say.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "atelier/command_line.h"
#include "atelier/session.h"
#include "atelier/workshop.h"
#include "lang/logo.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

// How deep procedures may call procedures; a build may set less (the page does).
#ifndef ATELIER_MAX_DEPTH
#define ATELIER_MAX_DEPTH logo::DEFAULT_MAX_DEPTH
#endif

namespace {

struct Command {
  std::string file;  // "-": standard input; empty: the interactive workshop
  std::string watch;
  bool check = false;
  std::string trace;
  std::int64_t max_steps = -1;  // -1: the default of the host
  logo::Language language = logo::language_from_environment();
};
Command command;

const std::vector<host::ProgramOption> program_options{
    {"FILE", "", "the program to run (- reads it from standard input); without one, the workshop opens"},
    {"--watch", "FILE", "run FILE, and again each time it is saved (Escape ends)"},
    {"--check", "", "only report every error of the program (exit code 0 or 1)"},
    {"--trace", "TRACE", "write one JSON line per turtle command to TRACE"},
    {"--max-steps", "N",
     "stop the program after N steps (calls and rounds of loops; 0: no limit;\n"
     "default 10000000 headless, no limit in a window)"},
    {"--lang", "fr|en", "the language of the messages (default: French when LANG starts with fr)"},
};

bool french() { return command.language == logo::Language::fr; }

// The program's name in messages.
std::string shown_file() { return command.file == "-" ? (french() ? "(entrée)" : "(stdin)") : command.file; }

// The program's text; false when it cannot be read.
bool read_program(const std::string& file, std::string& text) {
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // Read one byte past the limit, so that the parser can tell the program is too long.
  text.resize(logo::MAX_PROGRAM_BYTES + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

int cannot_read() {
  std::cerr << "atelier: " << (french() ? "impossible de lire " : "cannot read ") << command.file << '\n';
  return 2;
}

// Tells every error of the parsed program on stderr; true when there is none.
bool report(const logo::Chunk& chunk, std::string_view source) {
  for (const logo::Error& error : chunk.errors) std::cerr << logo::describe(error, command.language, shown_file(), source);
  return chunk.errors.empty();
}

// --check: the exit code.
int check() {
  std::string source;
  if (!read_program(command.file, source)) return cannot_read();
  logo::Workspace workspace;
  if (!report(logo::parse(workspace, source), source)) return 1;
  std::cout << shown_file() << (french() ? " : aucune erreur\n" : ": no error\n");
  return 0;
}

void take_options(const host::ProgramOptionValues& values) {
  for (const auto& [name, value] : values) {
    if (name == "FILE") {
      command.file = value;
    } else if (name == "--watch") {
      if (value.empty()) throw host::UsageError("--watch needs a file name");
      command.watch = value;
    } else if (name == "--check") {
      command.check = true;
    } else if (name == "--trace") {
      if (value.empty()) throw host::UsageError("--trace needs a file name");
      command.trace = value;
    } else if (name == "--max-steps") {
      std::int64_t steps = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), steps);
      if (error != std::errc() || end != value.data() + value.size() || steps < 0) {
        throw host::UsageError("--max-steps wants a whole number from 0 up, not \"" + value + "\"");
      }
      command.max_steps = steps;
    } else if (name == "--lang") {
      if (value != "fr" && value != "en") throw host::UsageError("--lang wants fr or en, not \"" + value + "\"");
      command.language = value == "fr" ? logo::Language::fr : logo::Language::en;
    }
  }
  if (!command.file.empty() && !command.watch.empty()) throw host::UsageError("--watch takes the place of FILE");
  if (command.file.empty() && (command.check || !command.trace.empty())) {
    throw host::UsageError("--check and --trace need a program FILE");
  }
  // Checking needs no screen: it is done before the host (a window) starts.
  if (command.check) std::exit(check());
}

// Every run of the workshop draws its random numbers from one seed, so that an
// undo replays them: the clock's, unless --seed was given.
std::vector<char*> with_session_seed(int argc, char** argv, std::string& seed) {
  std::vector<char*> args(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with("--seed")) return args;
  }
  seed = std::to_string(std::chrono::system_clock::now().time_since_epoch().count() & 0x7FFFFFFF);
  static char option[] = "--seed";
  args.push_back(option);
  args.push_back(seed.data());
  return args;
}

bool open_graphics() {
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  if (const int error = graph::graphresult(); error != graph::GR_OK) {
    std::cerr << "atelier: " << graph::grapherrormsg(error) << '\n';
    return false;
  }
  return true;
}

// The workshop, or --watch, in the window (or headless with --keys).
int workshop() {
  tortel::startup();
  if (!open_graphics()) return 1;
  atelier::WorkshopOptions options;
  options.language = command.language;
  options.max_steps = command.max_steps >= 0 ? command.max_steps : host::headless() ? 10'000'000 : 0;
  options.max_depth = ATELIER_MAX_DEPTH;
  options.history_file = atelier::History::default_file();
  const int code = command.watch.empty() ? atelier::run_workshop(options) : atelier::watch_file(options, command.watch);
  graph::closegraph();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string seed;
  std::vector<char*> args = with_session_seed(argc, argv, seed);
  host::init(static_cast<int>(args.size()), args.data(), "ATELIER", program_options, take_options);
  host::set_unseen_answer(13);  // Enter closes the turtle's panel when no key can come
  if (command.file.empty()) return workshop();
  const bool fr = command.language == logo::Language::fr;
  const std::string shown_name = shown_file();

  std::string source;
  if (!read_program(command.file, source)) return cannot_read();
  logo::Workspace workspace;
  const logo::Chunk chunk = logo::parse(workspace, source);
  if (!report(chunk, source)) return 1;

  std::ofstream trace;
  if (!command.trace.empty()) {
    trace.open(command.trace, std::ios::binary | std::ios::trunc);
    if (!trace) {
      std::cerr << "atelier: " << (fr ? "impossible d'écrire " : "cannot write ") << command.trace << '\n';
      return 2;
    }
  }

  tortel::startup();
  if (!open_graphics()) return 1;
  atelier::prepare_screen();
  crt::randomize();  // from --seed when given, so that HASARD repeats

  atelier::Settings settings;
  settings.language = command.language;
  settings.max_steps = command.max_steps >= 0 ? command.max_steps : host::headless() ? 10'000'000 : 0;
  settings.max_depth = ATELIER_MAX_DEPTH;
  settings.trace = trace.is_open() ? &trace : nullptr;
  settings.watch_escape = !host::headless();
  const atelier::Outcome outcome =
      atelier::run(workspace, chunk, settings, shown_name, source, std::cout, std::cerr);

  bool trace_lost = false;
  if (trace.is_open()) {
    trace.close();
    trace_lost = !trace;
    if (trace_lost) std::cerr << "atelier: " << (fr ? "trace incomplète : " : "trace incomplete: ") << command.trace << '\n';
  }
  // The drawing stays until a key; headless with no key left there is no one to wait for.
  // The keys typed while the program ran were read by the watch for Escape, so
  // the keyboard is not emptied: a key typed once the program has ended ends it.
  if (host::keys_can_come()) crt::readkey();
  graph::closegraph();
  // As for the platform's own files, a trace not written completely ends with code 4.
  if (outcome == atelier::Outcome::failed) return 1;
  return trace_lost ? 4 : 0;
}
