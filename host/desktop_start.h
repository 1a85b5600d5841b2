// How varnex runs when a desktop starts it (its menu entry, a file
// manager, xdg-open): without a terminal, standard input is /dev/null or
// closed, and the windows are the only input.
#pragma once

#include <string>

#include "host/host_options.h"

namespace varnex {

// For --no-input: puts a pipe that never delivers a line in the place of
// standard input, so the command loop waits for the windows' commands
// instead of ending at once; the run then ends when the main window closes
// (a quit) or on a signal. The pipe outlives an exec of the window
// program. Call before anything reads standard input. False with `error`
// set when `options` ask for no windows or the pipe cannot be made.
bool HoldInputForWindows(const HostOptions& options, std::string& error);

}  // namespace varnex
