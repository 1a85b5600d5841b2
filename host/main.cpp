// varnex: the substitute host application. It loads Tarnwick.vpi, starts it
// and reports what it registered.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "host/registration_report.h"
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/plugin_host.h"

namespace {

struct Options {
  std::string pluginsDir;
  bool editor = false;
  bool ribbon = true;
};

void PrintUsage() {
  std::cout << "usage: varnex [--edition reader|editor] [--classic|--ribbon] [--plugins DIR]\n";
}

std::string DefaultPluginsDir(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = argv0;
  std::filesystem::path besideProgram = self.parent_path();
  if (std::filesystem::exists(besideProgram / "Tarnwick.vpi")) return besideProgram.string();
  return (besideProgram.parent_path() / "plugins").string();
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (arg == "--edition") {
      std::string edition = next();
      if (edition != "reader" && edition != "editor") return false;
      options.editor = edition == "editor";
    } else if (arg == "--classic") {
      options.ribbon = false;
    } else if (arg == "--ribbon") {
      options.ribbon = true;
    } else if (arg == "--plugins") {
      options.pluginsDir = next();
    } else {
      return false;
    }
  }
  if (options.pluginsDir.empty()) options.pluginsDir = DefaultPluginsDir(argv[0]);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  platform::host::HostState& state = platform::host::CurrentHostState();
  state.title = options.editor ? "Varnex TalvoPDF" : "Varnex Reader";
  state.caption = options.editor ? u"Varnex TalvoPDF" : u"Varnex Reader";
  state.usesRibbon = options.ribbon;
  platform::host::PublishPluginManagerTable(state);

  platform::host::HostFunctionTables tables;
  platform::host::RegisterAllHostFunctions(tables);
  platform::host::PluginHost plugin(state, tables);

  const std::string path = (std::filesystem::path(options.pluginsDir) / "Tarnwick.vpi").string();
  std::string error;
  if (!plugin.Open(path, error) || !plugin.Start(error)) {
    std::cerr << "varnex: " << error << '\n';
    return 1;
  }
  std::cout << state.title << ": loaded " << path << '\n';
  varnex::PrintRegistration(std::cout, plugin, state);
  plugin.Unload();
  std::cout << "unloaded; language resources open: " << state.languages.size() << '\n';
  return 0;
}
