/*
 * Decides whether windows are wanted and, if so, replaces this process with the separate window
 * program. ExecWindowProgram returns only on failure, with the reason in its error argument.
 */
#include "host/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace varnex {
namespace {

// A variable set to an empty value counts as unset.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool WantsWindows(const HostOptions& options) {
  if (options.ui == "window") return true;
  if (options.ui == "console") return false;
  // Without an explicit choice the environment decides.
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

std::string WindowProgramPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Two levels up from the executable: /usr/bin/varnex gives /usr/lib/varnex/varnex-window.
  // Whether that file exists is not checked here.
  return (self.parent_path().parent_path() / "lib" / "varnex" / "varnex-window").string();
}

void ExecWindowProgram(int argc, char** argv, const HostOptions& options, std::string& error) {
  const std::string program = WindowProgramPath();
  // The window program lives elsewhere: it is told the folder this one
  // would take the module from.
  const std::string plugins = options.pluginsDir.empty() ? DefaultPluginsDir(argv[0]) : std::string();
  std::vector<char*> arguments(argv, argv + argc);
  // Named strings, because the argument array points into them until execv.
  std::string flag = "--plugins";
  std::string folder = plugins;
  if (!plugins.empty()) {
    arguments.push_back(flag.data());
    arguments.push_back(folder.data());
  }
  // execv needs a null pointer as terminator, and the copy above stopped short of argv's own.
  arguments.push_back(nullptr);
  if (program.empty()) {
    error =
        "cannot find the window program: this program's path is unreadable (--ui console runs without "
        "windows)";
    return;
  }
  execv(program.c_str(), arguments.data());
  error = "cannot start the window program " + program + ": " + std::strerror(errno) +
          " (--ui console runs without windows)";
}

}  // namespace varnex
