// varnex's command-line options.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace varnex {

struct HostOptions {
  bool editor = false;  // --edition editor: "Varnex TalvoPDF"
  bool ribbon = true;   // --classic turns the ribbon off
  std::string settingsDir;
  std::string pluginsDir;
  std::optional<std::string> viewSPDoc;  // --ViewSPDoc URL
  std::string script;                    // --script FILE
  std::string ui;                        // --ui window|console; empty: window when there is a display
  std::string screenshots;               // --screenshots DIR: pictures of windows as they appear
  bool help = false;
  bool version = false;  // --version
};

// Fills `options` from argv. False with `error` set for an unknown option,
// a missing value or an unknown edition. Empty directories are left empty
// for the defaults below.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

// $XDG_CONFIG_HOME/varnex, else $HOME/.config/varnex, else ./varnex.
std::string DefaultSettingsDir();

// The folder of the running program when Tarnwick.vpi is there, else
// ../plugins beside it (the build tree's layout).
std::string DefaultPluginsDir(const char* argv0);

void PrintUsage(std::ostream& out);

// "varnex VERSION ...": the project's version, given by the build.
void PrintVersion(std::ostream& out);

}  // namespace varnex
