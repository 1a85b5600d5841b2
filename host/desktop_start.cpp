#include "host/desktop_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/window_program.h"

namespace varnex {

bool HoldInputForWindows(const HostOptions& options, std::string& error) {
  if (!WantsWindows(options)) {
    error = "--no-input needs windows (a display, or --ui window)";
    return false;
  }
  int ends[2] = {-1, -1};
  if (pipe(ends) != 0) {
    error = std::string("cannot hold standard input: ") + std::strerror(errno);
    return false;
  }
  // With standard input closed, the pipe's reading end already is it.
  if (ends[0] == STDIN_FILENO) return true;
  const bool held = dup2(ends[0], STDIN_FILENO) >= 0;
  if (!held) error = std::string("cannot hold standard input: ") + std::strerror(errno);
  close(ends[0]);
  // The writing end stays open, unwritten, for the life of the process and
  // of the program it execs: a read of standard input waits, never ending.
  if (!held) close(ends[1]);
  return held;
}

}  // namespace varnex
