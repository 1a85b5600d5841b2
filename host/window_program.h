// The windows live in a program of their own, varnex-window, so that a
// console run never loads Qt or Poppler: varnex execs it, in the same
// process and with the same input, when windows are asked for.
#pragma once

#include <string>

#include "host/host_options.h"

namespace varnex {

// `--ui window`, or no --ui and a display (DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM set).
bool WantsWindows(const HostOptions& options);

// Where the window program is: lib/varnex/varnex-window beside the folder
// of the running program (bin/), in the build tree as when installed.
std::string WindowProgramPath();

// Replaces this process with the window program, handing it `argv` and the
// plug-in folder this program would use (so both find the same module).
// Returns only when it could not be started, with `error` set.
void ExecWindowProgram(int argc, char** argv, const HostOptions& options, std::string& error);

}  // namespace varnex
