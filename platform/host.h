// host.h - the options every program on this platform layer understands, and the
// choice of host (an SDL2 window for people, headless for tests and automation).
//
// A program calls host::init(argc, argv, title) first; code and tests may call
// host::configure({...}) instead, with the same words, before graphics open.
#pragma once

#include <stdexcept>
#include <string>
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

// Parses the options and starts the host they choose; throws UsageError, or
// NoDisplayError for a window without a display. May be called again before
// graphics open: the new options replace the old ones (the files of the old
// --shots and --wav are completed first). --help and --version are answered
// only by init().
void configure(const std::vector<std::string>& args, std::string_view title = "TORTEL");

// For main(): configure() with argv[1..]. --help and --version print on stdout and
// exit 0; a usage error prints the usage on stderr and exits 2; a window without
// a display exits 3. Later, a run that would end with 0 ends with 4 when a file
// of --shots, --wav or Alt+S could not be written completely, and SIGINT,
// SIGTERM and SIGHUP end it with 128 + the signal's number, the files completed.
void init(int argc, char** argv, std::string_view title);

// The usage text shown by --help.
std::string usage();

}  // namespace host
