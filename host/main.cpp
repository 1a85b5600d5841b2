// varnex: the substitute host application. It loads Tarnwick.vpi, starts
// it and runs the user's commands against it until "quit". This program
// is the console's; windows are the window program's (window_program.h),
// so a console run loads no window toolkit.
#include <iostream>

#include "host/desktop_start.h"
#include "host/host_options.h"
#include "host/run_host.h"
#include "host/window_program.h"

int main(int argc, char** argv) {
  varnex::HostOptions options;
  if (const std::optional<int> answered = varnex::ReadOptionsOrAnswer(argc, argv, options)) return *answered;
  std::string error;
  // Started by a desktop: no terminal, the windows are the input.
  if (options.noInput && !varnex::HoldInputForWindows(options, error)) {
    std::cerr << "varnex: " << error << '\n';
    return 2;
  }
#if VARNEX_WINDOWS
  if (varnex::WantsWindows(options)) {
    varnex::ExecWindowProgram(argc, argv, options, error);
    std::cerr << "varnex: " << error << '\n';
    return 2;
  }
#else
  if (options.ui == "window") {
    std::cerr << "varnex: this build has no windows; --ui console runs without them\n";
    return 2;
  }
#endif
  varnex::PrepareProcess();
  return varnex::RunHost(options, argv[0], nullptr);
}
