/*
 * Turns the command line into HostOptions, works out the default settings and plug-in directories,
 * and prints the usage and version texts. ParseHostOptions only records what was given: the
 * defaults come from separate functions, and help and version merely set flags for the caller to
 * act on.
 */
#include "host/host_options.h"

#include <cstdlib>
#include <filesystem>

namespace varnex {

// Reads from left to right, so the later of --classic and --ribbon wins. The first bad argument
// ends the parse with `error` set, and options read before it stay changed. A bad option after
// --help still fails.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves `i` past the value so that the loop doesn't read it as an option. The next argument is
    // taken whatever it looks like: "--settings --classic" names a directory "--classic".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--edition") {
      if (!value(text)) return false;
      // Checked before the assignment, so a refused name leaves options.editor as it was.
      if (text != "reader" && text != "editor") {
        error = "unknown edition " + text + " (reader or editor)";
        return false;
      }
      options.editor = text == "editor";
    } else if (arg == "--classic") {
      options.ribbon = false;
    } else if (arg == "--ribbon") {
      options.ribbon = true;
    } else if (arg == "--settings") {
      if (!value(options.settingsDir)) return false;
    } else if (arg == "--plugins") {
      if (!value(options.pluginsDir)) return false;
    } else if (arg == "--ViewSPDoc") {
      if (!value(text)) return false;
      options.viewSPDoc = text;
    } else if (arg == "--script") {
      if (!value(options.script)) return false;
    } else if (arg == "--ui") {
      if (!value(text)) return false;
      if (text != "window" && text != "console") {
        error = "unknown interface " + text + " (window or console)";
        return false;
      }
      options.ui = text;
    } else if (arg == "--screenshots") {
      if (!value(options.screenshots)) return false;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

std::string DefaultSettingsDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty value is passed over and HOME is tried next. With "/cfg" the result is
  // "/cfg/varnex".
  if (config != nullptr && *config == '/') return (std::filesystem::path(config) / "varnex").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return (std::filesystem::path(home) / ".config" / "varnex").string();
  // With neither variable usable, the directory is relative to the working directory.
  return "varnex";
}

std::string DefaultPluginsDir(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // The link gives the running program's real location; argv0 is the fallback when it can't be
  // read, for instance without /proc.
  if (error) self = argv0 != nullptr ? argv0 : "";
  const std::filesystem::path besideProgram = self.parent_path();
  // For a program in /opt/app/bin this gives /opt/app/bin when the plug-in file lies there, else
  // /opt/app/plugins. A failed check counts as not found, and the second path is returned without
  // a check.
  if (std::filesystem::exists(besideProgram / "Tarnwick.vpi", error)) return besideProgram.string();
  return (besideProgram.parent_path() / "plugins").string();
}

// This text is separate from the parser's branches, so a new option has to be added in both
// places.
void PrintUsage(std::ostream& out) {
  out << "usage: varnex [--edition reader|editor] [--classic|--ribbon] [--settings DIR] [--plugins DIR]\n"
         "              [--ViewSPDoc URL] [--script FILE] [--ui window|console] [--screenshots DIR]\n"
         "              [--help] [--version]\n"
         "--ui: windows (the default when a display is available) or the console transcript only.\n"
         "--screenshots: writes a PNG of every window as it appears (windows only).\n"
         "Commands are read from the terminal, from standard input or from the script; \"help\" lists\n"
         "them. Refusals and errors go to standard error. Exit status: 0; 1 when a script run had a\n"
         "refused command or action, an error or an error message box, or the plug-in did not load;\n"
         "2 for bad options; 128 + the signal number after a second Ctrl-C, SIGTERM or SIGHUP.\n";
}

void PrintVersion(std::ostream& out) { out << "varnex " << VARNEX_VERSION << " (Tarnwick plug-in host)\n"; }

}  // namespace varnex
