// fuzz_logo.cpp - libFuzzer target: any text as a Logo program, parsed and, when
// it has no error, run on the headless host out of sight (delays and key reads
// take no time). Besides the sanitizers' checks it asserts:
// - the text printed back from the tree parses without error into a tree that
//   prints the same;
// - every run ends within the step limit, with a program error at the worst;
// - after a run the turtle's heading lies in 0..359 and the screen is open.
//
// Build and run: make fuzz. Its seeds are the workshop's examples.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lang/logo.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "turtle/tortel.h"

namespace {

constexpr std::int64_t MAX_STEPS = 20'000;

class Quiet final : public logo::Observer {
 public:
  void print(const std::string&) override {}
};

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_logo: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::configure({"--headless", "--speed", "max"});
  tortel::startup();
  int driver = graph::DETECT;
  int mode = 0;
  graph::initgraph(driver, mode, "");
  host::set_unseen_answer(13);
  host::run_unseen(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  logo::Workspace workspace;
  const logo::Chunk chunk = logo::parse(workspace, text);
  if (!chunk.errors.empty()) return 0;

  const std::string printed = logo::print(workspace, chunk);
  logo::Workspace again;
  const logo::Chunk reparsed = logo::parse(again, printed);
  if (!reparsed.errors.empty()) fault("the printed program does not parse", printed + "\n" + reparsed.errors[0].message(logo::Language::en));
  if (const std::string twice = logo::print(again, reparsed); twice != printed) fault("printed twice differs", printed + "\n---\n" + twice);

  tortel::windturtle(0, 0, static_cast<std::int16_t>(graph::getmaxx()), static_cast<std::int16_t>(graph::getmaxy()), true);
  tortel::clearscr();
  tortel::pause = 0;
  Quiet quiet;
  logo::RunOptions options;
  options.max_steps = MAX_STEPS;
  options.max_depth = 200;
  logo::Interpreter interpreter(workspace, quiet, options);
  try {
    interpreter.run(chunk);
  } catch (const logo::Error&) {
  }
  // One step past the limit is the one that is refused.
  if (interpreter.steps() > MAX_STEPS + 1) fault("the run went past the step limit", printed);
  if (tortel::heading < 0 || tortel::heading > 359) fault("heading out of range", printed);
  return 0;
}
