// varnex-window: varnex with windows. The console program execs it when
// windows are asked for; it takes the same options.
#include <iostream>
#include <memory>

#include "host/host_options.h"
#include "host/run_host.h"
#include "host/window/windowed_ui.h"

int main(int argc, char** argv) {
  varnex::HostOptions options;
  std::string error;
  if (!varnex::ParseHostOptions(argc, argv, options, error)) {
    std::cerr << "varnex: " << error << '\n';
    varnex::PrintUsage(std::cerr);
    return 2;
  }
  if (options.help) {
    varnex::PrintUsage(std::cout);
    return 0;
  }
  if (options.version) {
    varnex::PrintVersion(std::cout);
    return 0;
  }
  varnex::PrepareProcess();
  if (options.ui == "console") return varnex::RunHost(options, argv[0], nullptr);
  varnex::window::WindowedUi windows(options);
  if (!windows.ok()) {
    std::cerr << "varnex: " << windows.error() << '\n';
    return 2;
  }
  return varnex::RunHost(options, argv[0], &windows);
}
