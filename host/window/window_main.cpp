// varnex-window: varnex with windows. The console program execs it when
// windows are asked for; it takes the same options.
#include <iostream>
#include <memory>

#include "host/host_options.h"
#include "host/run_host.h"
#include "host/window/windowed_ui.h"

int main(int argc, char** argv) {
  varnex::HostOptions options;
  if (const std::optional<int> answered = varnex::ReadOptionsOrAnswer(argc, argv, options)) return *answered;
  varnex::PrepareProcess();
  if (options.ui == "console") return varnex::RunHost(options, argv[0], nullptr);
  varnex::window::WindowedUi windows(options);
  if (!windows.ok()) {
    std::cerr << "varnex: " << windows.error() << '\n';
    return 2;
  }
  return varnex::RunHost(options, argv[0], &windows);
}
