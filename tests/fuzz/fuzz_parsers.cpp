// fuzz_parsers.cpp - libFuzzer target: the key-script parser and the option
// parser on any bytes. Besides the sanitizers' checks it asserts:
// - the parsers fail only with their own errors (std::invalid_argument for
//   scripts, host::UsageError for options);
// - an accepted script has at most one step per byte, waits within the limit
//   and a keyless step only at the end; written back as a script it parses
//   to the same steps;
// - fed to the keyboard, an accepted script gives every key it holds, in order,
//   once, and is used up;
// - accepted options hold values in their ranges; checking their outputs
//   creates nothing and fails only with a usage error.
//
// Build and run: make fuzz.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/pc_keys.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/services/options.h"
#include "platform/services/outputs.h"
#include "platform/services/script.h"

namespace {

using services::ScriptStep;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_parsers: %s\n", what);
    std::abort();
  }
}

std::string utf8_of(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The script that types the steps, written as its documentation says.
std::string script_of(const std::vector<ScriptStep>& steps) {
  std::string text;
  for (const ScriptStep& step : steps) {
    if (step.wait_ms > 0) text += "{WAIT " + std::to_string(step.wait_ms) + "}";
    if (!step.has_key) continue;
    const backend::PcKey* named = nullptr;
    for (const backend::PcKey& key : backend::PC_KEYS) {
      if (key.ch == step.ch && key.scan == step.scan) named = &key;
    }
    if (named != nullptr) {
      text += "{" + std::string(named->name) + "}";
    } else if (step.ch == '{' && step.scan == 26) {
      text += "{{";
    } else if (step.ch == '@' && step.scan == 0) {
      text += "{@}";
    } else if (step.scan == 0) {
      // Line breaks are not keys: control bytes are written as the letters the screen shows.
      text += step.ch != 0 && step.ch < 0x20 ? utf8_of(cp437::UNICODE[step.ch]) : cp437::to_utf8(std::string(1, static_cast<char>(step.ch)));
    } else {
      check(false, "the parser made a key that no script can write");
    }
  }
  return text;
}

void check_script(const std::string& script) {
  std::vector<ScriptStep> steps;
  try {
    steps = services::parse_script(script);
  } catch (const std::invalid_argument&) {
    return;
  }
  check(steps.size() <= script.size(), "more steps than bytes");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    check(steps[i].wait_ms <= services::MAX_WAIT_MS, "a wait beyond the limit");
    check(steps[i].has_key || (i + 1 == steps.size() && steps[i].wait_ms > 0), "a keyless step before the end");
  }
  std::vector<ScriptStep> again;
  try {
    again = services::parse_script(script_of(steps));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "fuzz_parsers: %s\n", error.what());
    check(false, "a script written from parsed steps is refused");
  }
  check(again == steps, "a script written from parsed steps parses differently");

  // Every key arrives, in order, once: extended keys as 0 and their scan code.
  std::vector<std::uint8_t> expected, typed;
  for (const ScriptStep& step : steps) {
    if (!step.has_key) continue;
    expected.push_back(step.ch);
    if (step.ch == 0) expected.push_back(step.scan);
  }
  services::Keyboard keyboard;
  services::ScriptFeeder feeder(steps, 0);
  std::int64_t now = 0;
  for (std::size_t turns = 0; !feeder.used_up() && turns < 4 * steps.size() + 4; ++turns) {
    feeder.feed(keyboard, now, true);
    if (keyboard.has_key()) {
      const services::Keyboard::Taken taken = keyboard.take();
      typed.push_back(taken.ch);
      if (taken.scripted_done) feeder.consumed(now);
    } else if (const auto due = feeder.next_due()) {
      now = *due;
    }
  }
  check(feeder.used_up(), "the feeder never used the script up");
  check(typed == expected, "the keys typed are not the script's");
}

// Reading files is the script reader's business (tested on its own): no word
// here may name one, least of all standard input.
std::string without_files(std::string word) {
  for (char& c : word) {
    if (c == '@') c = '%';
  }
  return word;
}

void check_options(FuzzedDataProvider& in) {
  std::vector<std::string> words;
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t i = 0; i < count; ++i) words.push_back(without_files(in.ConsumeRandomLengthString(64)));
  services::Options options;
  try {
    options = services::parse_options(words);
  } catch (const host::UsageError&) {
    return;
  }
  check(options.scale >= 0 && options.scale <= 16, "scale out of range");
  check(options.volume >= 0 && options.volume <= 100, "volume out of range");
  const int adapters[] = {graph::VGA, graph::EGA, graph::CGA, graph::HERCMONO, graph::ATT400, graph::PC3270,
                          graph::GR_NOT_DETECTED};
  bool known = false;
  for (const int a : adapters) known = known || options.adapter == a;
  check(known, "an adapter detection does not know");
  check(!options.keys || options.keys->size() <= services::MAX_SCRIPT_BYTES, "a script beyond the limit");
  try {
    services::check_outputs(options);
  } catch (const host::UsageError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    check_script(in.ConsumeRemainingBytesAsString());
  } else {
    check_options(in);
  }
  return 0;
}
