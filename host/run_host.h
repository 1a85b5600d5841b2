// One run of varnex after its options are read, shared by the console
// program and the window program.
#pragma once

#include <optional>

#include "host/host_options.h"
#include "host/window_front.h"

namespace varnex {

// Reads the options into `options`. Answers --help and --version, and bad
// options (with the usage on standard error); returns the exit status then,
// nothing when the run is to go on.
std::optional<int> ReadOptionsOrAnswer(int argc, char** argv, HostOptions& options);

// The environment's character type, the console's signal handlers and the
// transfer cancel: what every run sets up before anything else.
void PrepareProcess();

// Installs the dialog backend (the windows' when `windows` is given, not
// owned; else the console's), loads the plug-in and runs the command loop.
// Returns the exit status.
int RunHost(const HostOptions& options, const char* argv0, WindowFront* windows);

}  // namespace varnex
