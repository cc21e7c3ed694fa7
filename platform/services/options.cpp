// options.cpp - parsing and explaining the options.
#include "platform/services/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "backends/hotkeys.h"
#include "platform/graph.h"
#include "platform/host.h"

namespace services {

namespace {

using host::UsageError;

// A day of program time.
constexpr long long MAX_SHOT_TIME_MS = 86'400'000;

long long parse_integer(const std::string& option, const std::string& value, long long low, long long high) {
  long long number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // from_chars stops at the first character it cannot use, so the end test is what refuses "12x".
  // An empty value, a leading "+" or space, and a number too large for long long come back as an
  // error and get the same message.
  if (error != std::errc() || end != value.data() + value.size() || number < low || number > high) {
    throw UsageError(option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not \"" + value + "\"");
  }
  return number;
}

std::string read_script(const std::string& source) {
  // Only a leading "@" means a file: "@-" hands "-" to read_script_file, while a script that
  // begins with "{@}" starts with a brace and is taken as typed.
  if (source.empty() || source[0] != '@') return source;
  return read_script_file(source.substr(1));
}

// The adapters that --adapter names, as detection reports them.
struct AdapterName {
  std::string_view name;
  int driver;
  bool monochrome;
};
// The message in set_adapter and the text in usage_text list these names by hand, so a name added
// here must go there too.
constexpr AdapterName ADAPTERS[] = {
    {"vga", graph::VGA, false},     {"vga-mono", graph::VGA, true},   {"ega", graph::EGA, false},
    {"cga", graph::CGA, false},     {"herc", graph::HERCMONO, false}, {"att", graph::ATT400, false},
    {"pc3270", graph::PC3270, false}, {"none", graph::GR_NOT_DETECTED, false},
};

void set_adapter(Options& options, const std::string& name) {
  for (const AdapterName& adapter : ADAPTERS) {
    if (adapter.name != name) continue;
    // Both fields are written each time, so a later --adapter replaces an earlier one completely:
    // vga-mono followed by ega leaves monochrome false.
    options.adapter = adapter.driver;
    options.monochrome = adapter.monochrome;
    return;
  }
  throw UsageError("--adapter wants vga, vga-mono, ega, cga, herc, att, pc3270 or none, not \"" + name + "\"");
}

std::string hotkey_lines() {
  std::string lines;
  for (const backend::HotkeyHelp& hotkey : backend::HOTKEYS) lines += "  " + backend::hotkey_line(hotkey) + "\n";
  return lines;
}

// A program's operand not given yet (an own option whose name has no leading "-").
std::vector<host::ProgramOption>::const_iterator next_operand(const std::vector<host::ProgramOption>& own,
                                                             const host::ProgramOptionValues& given) {
  // Operands are filled in the order the program lists them, each once. With own options FILE and
  // OUT, the first bare word goes to FILE, the second to OUT, and a third finds end, which
  // parse_options reports as an unexpected argument.
  return std::find_if(own.begin(), own.end(), [&](const host::ProgramOption& o) {
    return o.name.rfind("-", 0) != 0 &&
           std::none_of(given.begin(), given.end(), [&](const auto& value) { return value.first == o.name; });
  });
}

}  // namespace

Options parse_options(const std::vector<std::string>& args, const std::vector<host::ProgramOption>& own) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    // Only words starting with "--" are split, and at the first "=": --keys=a=b gives the value
    // "a=b", while an operand such as a=b stays whole.
    if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      inline_value = name.substr(equals + 1);
      name.resize(equals);
    }
    // Moves i past the word it takes, so a branch calls it at most once and only when its option
    // wants a value. The next word is taken whatever it looks like: --keys --mute types the text
    // "--mute" and does not mute.
    const auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    // Without this check --mute=0 would mute, its value ignored.
    const auto no_value = [&] {
      if (inline_value) throw UsageError(name + " takes no value");
    };
    // Looked up before the common options, so a program's own option hides a common one of the
    // same name.
    const auto program_option =
        std::find_if(own.begin(), own.end(), [&](const host::ProgramOption& o) { return o.name == name; });
    if (program_option != own.end()) {
      if (program_option->value_name.empty()) no_value();
      // The conditional keeps value() from running for an option without a value, where it would
      // swallow the next word. A repeated option adds another entry; none is replaced.
      options.program_values.emplace_back(name, program_option->value_name.empty() ? std::string() : value());
    } else if (name == "--headless") {
      no_value();
      options.headless = true;
    } else if (name == "--fullscreen") {
      no_value();
      options.fullscreen = true;
    } else if (name == "--mute") {
      no_value();
      options.mute = true;
    } else if (name == "--help" || name == "-h") {
      no_value();
      options.help = true;
    } else if (name == "--version") {
      no_value();
      options.version = true;
    } else if (name == "--scale") {
      // Given again, a single-valued option such as this keeps the last value. The range 1 to 16
      // makes the cast to int lossless and keeps out 0, which stands for a scale chosen from the
      // desktop.
      options.scale = static_cast<int>(parse_integer(name, value(), 1, 16));
    } else if (name == "--fit") {
      const std::string fit = value();
      if (fit != "integer" && fit != "aspect") throw UsageError("--fit wants integer or aspect, not \"" + fit + "\"");
      options.fit = fit == "aspect" ? backend::Fit::aspect : backend::Fit::integer;
    } else if (name == "--volume") {
      options.volume = static_cast<int>(parse_integer(name, value(), 0, 100));
    } else if (name == "--seed") {
      // The upper limit is the largest long long, since parse_integer works in that type; the
      // upper half of the unsigned range cannot be given.
      options.seed = static_cast<std::uint64_t>(parse_integer(name, value(), 0, 0x7FFFFFFFFFFFFFFF));
    } else if (name == "--keys") {
      // Faults of the script arrive as std::invalid_argument and are turned into UsageError, so
      // that init answers them with the usage text and code 2.
      try {
        options.keys = parse_script(read_script(value()));
      } catch (const std::invalid_argument& error) {
        throw UsageError(std::string("--keys: ") + error.what());
      }
    } else if (name == "--shots") {
      options.shots_dir = value();
      // An empty folder name means "no shots" in Options, so --shots= would otherwise switch the
      // pictures off without a word. --svg and --wav refuse an empty value for the same reason.
      if (options.shots_dir.empty()) throw UsageError("--shots needs a folder");
    } else if (name == "--svg") {
      options.svg_dir = value();
      if (options.svg_dir.empty()) throw UsageError("--svg needs a folder");
    } else if (name == "--shot-at") {
      // Unlike the single-valued options this one gathers its values; they are sorted after the
      // loop.
      options.shot_times_ms.push_back(parse_integer(name, value(), 0, MAX_SHOT_TIME_MS));
    } else if (name == "--wav") {
      options.wav_path = value();
      if (options.wav_path.empty()) throw UsageError("--wav needs a file name");
    } else if (name == "--speed") {
      try {
        options.speed = SpeedModel::parse(value());
      } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
      }
    } else if (name == "--adapter") {
      set_adapter(options, value());
    } else if (name.rfind("-", 0) == 0 && name != "-") {
      throw UsageError("unknown option " + name);
    } else if (const auto operand = next_operand(own, options.program_values); operand != own.end()) {
      // Stored under the operand's name, not the word given: the program finds it by that name,
      // and next_operand sees that it is filled.
      options.program_values.emplace_back(operand->name, name);
    } else {
      throw UsageError("unexpected argument \"" + name + "\"");
    }
  }
  // Checked only after all words are read, so --shot-at may stand before --shots.
  if (!options.shot_times_ms.empty() && options.shots_dir.empty()) throw UsageError("--shot-at needs --shots");
  // Gives the rising order that Options promises; equal times stay, so 3000, 1000, 3000 becomes
  // 1000, 3000, 3000.
  std::sort(options.shot_times_ms.begin(), options.shot_times_ms.end());
  return options;
}

std::string usage_text() {
  // The ranges and defaults in this text are written by hand: a change to the limits in
  // parse_options, the defaults in Options or the exit codes must be repeated here. The raw string
  // is closed once to insert the hotkey lines, which come from the backend's own table.
  return R"(Options:
  (none)              show the program in a window
  --scale N           enlarge the window N times (default: the largest that fits the desktop;
                      a larger N is lowered to it, with a warning)
  --fit integer|aspect  fit the screen into the window or the full screen by whole multiples
                      (integer, the default), or as large as 4:3 allows, sharply (aspect)
  --fullscreen        start in full screen
  --mute              no sound
  --volume 0-100      loudness of the speaker (default 50)
  --headless          no window and no sound; time is virtual (delays never sleep)
  --keys SCRIPT       type these keys (@FILE reads them from a file, @- from standard input);
                      every character is a key, and {ESC} {ENTER} {TAB} {BS} {SPACE} {UP}
                      {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP} {PGDN} {INS} {DEL} {F1}..{F12},
                      {{ for "{", {@} for "@", {WAIT n} to press the next key n ms after the
                      last was read (n and waits in a row up to 86400000); at most 1 MiB;
                      headless, when the keys are used up the program ends as after Escape
  --shots DIR         save the screen as DIR/0001.png, 0002.png, ... at every key read,
                      and DIR/final.png at the end; pictures that DIR already holds under
                      these names are replaced (a warning says so), the others stay
  --svg DIR           save the screen as vector pictures at the same moments: DIR/0001.svg,
                      0002.svg, ... and DIR/final.svg (may go with --shots); pictures DIR
                      already holds under these names are replaced, as with --shots
  --shot-at MS        with --shots, also save the screen as DIR/at-MS.png when the program
                      has run MS milliseconds (by the clock in use); may be given again
  --wav FILE          record the speaker as 16-bit mono 44.1 kHz WAV; written as FILE.part
                      and renamed to FILE once complete (a link, a device or a pipe is
                      written to as it is)
  --speed period|max|F  pace drawing like a VGA PC of the time (period, the default),
                      as fast as possible (max), or F times faster than period (0.01-1000)
  --seed N            make every randomize start from N, so runs repeat
  --adapter NAME      the display adapter that detection finds: vga (the default), vga-mono
                      (a VGA on a monochrome display: mode 3, which programs read as
                      monochrome), ega, cga, herc, att, pc3270, or none
  --help              show this text
  --version           show the version

Hotkeys in the window (Alt is the left Alt key; none reaches the program):
)" + hotkey_lines() + R"(
Exit codes: 0 normal end, close button, or key script used up (headless);
  2 bad option; 3 no display for the window (use --headless); 4 a file of --shots,
  --svg, --wav, Alt+S or Alt+V could not be written completely (said on stderr; the run
  goes on); 5 the window's display went away (the X server ended) or another program
  destroyed the window, the files completed; 6 the system would not create the --shots or
  --svg folder or the --wav file (said on stderr); 128 + N ended by signal N, the files
  completed: 130 Ctrl+C, 129 SIGHUP, 143 SIGTERM.
)";
}

std::string program_usage_text(const std::vector<host::ProgramOption>& own) {
  constexpr std::size_t help_column = 22;
  std::string text;
  for (const host::ProgramOption& option : own) {
    std::string line = "  " + option.name + (option.value_name.empty() ? "" : " " + option.value_name);
    // Pads to the help column when at least two spaces fit, else puts just two spaces. "  --level
    // N" has 11 characters and gets 11 more, so its help starts after column 22; a line of 21 gets
    // two, and its help starts one column late.
    line += line.size() + 2 <= help_column ? std::string(help_column - line.size(), ' ') : "  ";
    // A line break in the help is followed by 22 spaces, so continued lines stand under the first.
    for (const char c : option.help) line += c == '\n' ? "\n" + std::string(help_column, ' ') : std::string(1, c);
    text += line + '\n';
  }
  return text;
}

}  // namespace services
