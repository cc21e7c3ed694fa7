// lifetime.h - the life of the process around the services: the active
// runtime, the ways out, the signals that end a run and the exit code of a
// run that lost output.
//
// Every way out (the close button: 0, a headless key script used up: 0, the
// window's display lost: EXIT_WINDOW_LOST, SIGINT (Ctrl+C), SIGTERM or SIGHUP:
// 128 + the signal's number, the program's own exit or return from main)
// passes through the exit handler, which completes the active runtime's
// --shots, --svg and --wav files. A run that ends with code 0 but could not
// write one of its files completely ends with EXIT_OUTPUT_LOST instead.
// SIGPIPE and SIGXFSZ (a pipe whose reader left, a file size limit) do not end
// the run: the write fails, and is a file not written completely.
#pragma once

#include <string_view>

#include "platform/services/options.h"

namespace services {

// The exit code of a run that could not write one of its files completely.
inline constexpr int EXIT_OUTPUT_LOST = 4;
// The exit code of a run whose window went away with its display (the X
// server ended) or was destroyed by another program; its files are complete.
inline constexpr int EXIT_WINDOW_LOST = 5;
// The exit code of a run whose --shots or --svg folder or --wav file the
// system would not create (host::StartupError).
inline constexpr int EXIT_START_FAILED = 6;

// Replaces the active runtime with one for these options (the old one completes
// its files and closes its backend first) and sets the adapter that detection
// finds. Throws as Runtime's constructor does.
void start(Options options, std::string_view title);

// Ends the program with 128 + the signal's number when SIGINT, SIGTERM or
// SIGHUP arrived (a second one ends the process at once).
void end_if_interrupted();

// A file of the run could not be written completely (already told on stderr).
void output_lost();

// Ends the program with the exit code, completing the active runtime's files.
[[noreturn]] void end_program(int code);

}  // namespace services
