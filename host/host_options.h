// varnex's command-line options.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace varnex {

struct HostOptions {
  bool editor = false;  // --edition editor: "Varnex TalvoPDF"
  bool ribbon = true;   // --classic turns the ribbon off
  std::string settingsDir;
  std::string pluginsDir;
  std::optional<std::string> viewSPDoc;  // --ViewSPDoc URL, or an http(s) address given alone
  std::vector<std::string> files;        // local PDFs given alone (paths or file: addresses)
  std::string script;                    // --script FILE
  std::string ui;                        // --ui window|console; empty: window when there is a display
  std::string screenshots;               // --screenshots DIR: pictures of windows as they appear
  bool noInput = false;                  // --no-input: the windows are the only input (desktop starts)
  bool offline = false;                  // --offline: documents open from their cached copies
  bool help = false;
  bool version = false;  // --version
};

// Fills `options` from argv. An argument that is not an option (one not
// starting with "-") names a document: an http or https address is opened as
// --ViewSPDoc opens it, a path or a file: address of this machine is opened
// as a local file. False with `error` set for an unknown option, a missing
// value, an unknown edition, a second SharePoint address, an address of
// another kind or another machine, and --no-input with --script. Empty
// directories are left empty for the defaults below.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

// $XDG_CONFIG_HOME/varnex, else $HOME/.config/varnex, else ./varnex.
std::string DefaultSettingsDir();

// The local path a file: address names ("file:///a%20b.pdf", or with the
// host "localhost"); nothing for another machine, a bad escape or a NUL.
std::optional<std::string> PathFromFileAddress(const std::string& address);

// The first of these folders that holds Tarnwick.vpi: the program's own,
// ../lib/varnex/plugins beside it (an installed program), ../plugins beside
// it (the build tree). None holds it: the installed one, so the error names
// where the module belongs.
std::string PluginsDirFor(const std::filesystem::path& program);

// PluginsDirFor the running program (argv0 when /proc/self/exe is unreadable).
std::string DefaultPluginsDir(const char* argv0);

void PrintUsage(std::ostream& out);

// "varnex VERSION ...": the project's version, given by the build.
void PrintVersion(std::ostream& out);

}  // namespace varnex
