// outputs.h - the files and folders the options write to, checked before
// anything is created: a run that is refused leaves nothing behind.
#pragma once

#include <string>

#include "platform/services/options.h"

namespace services {

// Checks, creating nothing, that the outputs of the options can be written:
// the --shots and --svg folders exist or can be made (no part of its path is a file, the
// deepest existing folder is writable), and the --wav file is no folder and
// can be written, in an existing writable folder or in the --shots folder.
// Throws host::UsageError naming the option, the path and the reason.
void check_outputs(const Options& options);

// Creates the --shots folder (or that of the option named) and its parents if
// need be; throws host::UsageError when it cannot.
void create_shots_folder(const std::string& dir, const std::string& option = "--shots");

}  // namespace services
