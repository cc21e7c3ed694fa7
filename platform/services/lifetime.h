// lifetime.h - the life of the process around the services: the active
// runtime, the ways out and Ctrl+C.
//
// Every way out (the close button: 0, Ctrl+C in the terminal: 130, a headless
// key script used up: 0) leaves through std::exit, whose handler completes the
// active runtime's --shots and --wav files.
#pragma once

#include <string_view>

#include "platform/services/options.h"

namespace services {

// Replaces the active runtime with one for these options (the old one completes
// its files and closes its backend first) and sets the adapter that detection
// finds. Throws as Runtime's constructor does.
void start(Options options, std::string_view title);

// Ctrl+C was pressed in the terminal (a second one ends the process at once).
bool interrupted();

// Ends the program with the exit code, completing the active runtime's files.
[[noreturn]] void end_program(int code);

}  // namespace services
