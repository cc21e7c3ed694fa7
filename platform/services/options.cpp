// options.cpp - parsing and explaining the options.
#include "platform/services/options.h"

#include <charconv>
#include <string_view>

#include "platform/graph.h"
#include "platform/host.h"

namespace services {

namespace {

using host::UsageError;

long parse_integer(const std::string& option, const std::string& value, long low, long high) {
  long number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || number < low || number > high) {
    throw UsageError(option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not \"" + value + "\"");
  }
  return number;
}

std::string read_script(const std::string& source) {
  if (source.empty() || source[0] != '@') return source;
  return read_script_file(source.substr(1));
}

int adapter_driver(const std::string& name) {
  if (name == "vga") return graph::VGA;
  if (name == "ega") return graph::EGA;
  if (name == "cga") return graph::CGA;
  if (name == "herc") return graph::HERCMONO;
  if (name == "att") return graph::ATT400;
  if (name == "pc3270") return graph::PC3270;
  if (name == "none") return graph::GR_NOT_DETECTED;
  throw UsageError("--adapter wants vga, ega, cga, herc, att, pc3270 or none, not \"" + name + "\"");
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      inline_value = name.substr(equals + 1);
      name.resize(equals);
    }
    const auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    const auto no_value = [&] {
      if (inline_value) throw UsageError(name + " takes no value");
    };
    if (name == "--headless") {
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
      options.scale = static_cast<int>(parse_integer(name, value(), 1, 16));
    } else if (name == "--volume") {
      options.volume = static_cast<int>(parse_integer(name, value(), 0, 100));
    } else if (name == "--seed") {
      options.seed = static_cast<std::uint64_t>(parse_integer(name, value(), 0, 0x7FFFFFFFFFFFFFFF));
    } else if (name == "--keys") {
      try {
        options.keys = parse_script(read_script(value()));
      } catch (const std::invalid_argument& error) {
        throw UsageError(std::string("--keys: ") + error.what());
      }
    } else if (name == "--shots") {
      options.shots_dir = value();
      if (options.shots_dir.empty()) throw UsageError("--shots needs a folder");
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
      options.adapter = adapter_driver(value());
    } else if (name.rfind("-", 0) == 0) {
      throw UsageError("unknown option " + name);
    } else {
      throw UsageError("unexpected argument \"" + name + "\"");
    }
  }
  return options;
}

std::string usage_text() {
  return R"(Options:
  (none)              show the program in a window
  --scale N           enlarge the window N times (default: 2 when it fits the desktop, else 1)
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
                      and DIR/final.png at the end
  --wav FILE          record the speaker as 16-bit mono 44.1 kHz WAV
  --speed period|max|F  pace drawing like a VGA PC of the time (period, the default),
                      as fast as possible (max), or F times faster than period (0.01-1000)
  --seed N            make every randomize start from N, so runs repeat
  --adapter vga|ega|cga|herc|att|pc3270|none  the display adapter detection finds (default vga)
  --help              show this text
  --version           show the version

Hotkeys in the window, with the left Alt key (never passed to the program):
  Alt+Enter  full screen on or off       Alt+S  save the screen as a PNG in the current folder
  Alt+P      pause or resume             Alt+F  (held) delays and drawing 8 times faster

Exit codes: 0 normal end, close button, or key script used up (headless);
  2 bad option; 3 no display for the window (use --headless); 4 a file of --shots,
  --wav or Alt+S could not be written completely (said on stderr; the run goes on);
  128 + N ended by signal N, the files completed: 130 Ctrl+C, 129 SIGHUP, 143 SIGTERM.
)";
}

}  // namespace services
