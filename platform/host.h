// host.h - the options every program on this platform layer understands, and the
// choice of host (an SDL2 window for people, headless for tests and automation).
//
// A program calls host::init(argc, argv, title) first; code and tests may call
// host::configure({...}) instead, with the same words, before graphics open.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace host {

// A bad option or value; the message names it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No real display for the window: SDL found only an invisible video driver.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system refused to create a file or folder of the options at start-up (a
// full disk, an interrupted open): no bad option, but no run either; the
// message names the option, the path and the reason.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the options and starts the host they choose; throws UsageError,
// NoDisplayError for a window without a display, or StartupError. May be
// called again before graphics open: the new options replace the old ones (the
// files of the old --shots, --svg and --wav are completed first). --help and
// --version are answered only by init().
void configure(const std::vector<std::string>& args, std::string_view title = "TORTEL");

// For main(): configure() with argv[1..]. --help and --version print on stdout and
// exit 0; a usage error prints the usage on stderr and exits 2; a window without
// a display exits 3; a file or folder of the options that the system will not
// create exits 6. Later, a run that would end with 0 ends with 4 when a file of
// --shots, --wav or Alt+S could not be written completely (a full disk, a file
// size limit, a pipe whose reader left); losing the window's display (or the
// window, to another program) ends it with 5, and SIGINT, SIGTERM and SIGHUP
// end it with 128 + the signal's number, the files completed.
void init(int argc, char** argv, std::string_view title);

// The usage text shown by --help.
std::string usage();

// An option of a program's own, beside those every program understands. A name
// without a leading "-" (for example "FILE") is an operand: it takes the first
// argument that is no option ("-" counts as one), once.
struct ProgramOption {
  std::string name;        // for example "--chapter"
  std::string value_name;  // the value's name in --help ("N"); empty: the option takes no value
  std::string help;        // what it does, for --help; lines after the first are indented
};
// A program's own options as given, in order: name and value (empty without one).
using ProgramOptionValues = std::vector<std::pair<std::string, std::string>>;

// init() for a program with options of its own: they are taken out of argv
// ("--name value" or "--name=value") and listed by --help before the others.
// take() gets them after every option has been parsed and before the host
// starts; a UsageError it throws is reported like a bad host option (exit 2).
void init(int argc, char** argv, std::string_view title, const std::vector<ProgramOption>& own,
          const std::function<void(const ProgramOptionValues&)>& take);

// While on, the program runs at once and out of sight, to skip ahead to a later
// part of it: nothing is shown, saved (--shots) or recorded (--wav), delays and
// drawing take no time, the speaker is silent, and every key read gets the
// program's answer (set_unseen_answer) at once (keypressed() is true) without
// touching the keyboard or the key script. Turning it on before an answer was
// set throws std::logic_error. Turned off, the screen shows as it then is.
void run_unseen(bool on);

// The key that every key read gets while the program runs unseen: the one that
// takes the program's own prompts onward. Kept when configure() is called again.
void set_unseen_answer(std::uint8_t key);

// Whether the host is headless (no window; time is virtual).
bool headless();

// Whether a key can still come: always in a window or a page; headless, while
// the key script has keys left. When it is false, the next key read ends the
// program, so a program that wants to end by itself asks first.
bool keys_can_come();

// Hands a file the program wrote for the person (a picture they asked for) to
// them: in a web page the browser downloads it under its name; in a window or
// headless it stays where it was written.
void offer_file(const std::string& path);

}  // namespace host
