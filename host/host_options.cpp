#include "host/host_options.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/system/ascii_case.h"

namespace varnex {
namespace {

const char* const kModuleName = "Tarnwick.vpi";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::system::EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The scheme of "scheme://...", in lower case; empty when `text` does not
// start with one (a path, even one holding a colon).
std::string SchemeOf(std::string_view text) {
  const std::size_t end = text.find("://");
  if (end == std::string_view::npos || end == 0 || std::isalpha(static_cast<unsigned char>(text[0])) == 0)
    return {};
  std::string scheme;
  for (const char c : text.substr(0, end)) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) == 0 && c != '+' && c != '-' && c != '.') return {};
    scheme += platform::system::AsciiLower(c);
  }
  return scheme;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = platform::system::AsciiLower(c);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    // A NUL would cut the path short where the system reads it.
    if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// A document named on the command line: an address for the plug-in, or a
// local file for the host.
bool TakeDocument(const std::string& arg, HostOptions& options, std::string& error) {
  const std::string scheme = SchemeOf(arg);
  if (scheme == "http" || scheme == "https") {
    if (options.viewSPDoc) {
      error = "one SharePoint address at a time: " + arg;
      return false;
    }
    options.viewSPDoc = arg;
    return true;
  }
  if (StartsWithNoCase(arg, "file:")) {
    std::optional<std::string> path = PathFromFileAddress(arg);
    if (!path) {
      error = "not a file of this machine: " + arg;
      return false;
    }
    options.files.push_back(std::move(*path));
    return true;
  }
  if (!scheme.empty()) {
    error = "cannot open " + scheme + " addresses: " + arg;
    return false;
  }
  options.files.push_back(arg);
  return true;
}

}  // namespace

bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!arg.empty() && arg[0] != '-') {
      if (!TakeDocument(arg, options, error)) return false;
      continue;
    }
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
      if (options.viewSPDoc) {
        error = "one SharePoint address at a time: " + text;
        return false;
      }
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
    } else if (arg == "--no-input") {
      options.noInput = true;
    } else if (arg == "--offline") {
      options.offline = true;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  if (options.noInput && !options.script.empty()) {
    error = "--no-input and --script exclude each other";
    return false;
  }
  return true;
}

std::optional<std::string> PathFromFileAddress(const std::string& address) {
  if (!StartsWithNoCase(address, "file:")) return std::nullopt;
  std::string_view rest = std::string_view(address).substr(5);
  // What follows the path is not part of the file's name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && (host.size() != 9 || !StartsWithNoCase(host, "localhost"))) return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with("/")) return std::nullopt;
  return PercentDecoded(rest);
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

std::string PluginsDirFor(const std::filesystem::path& program) {
  const std::filesystem::path bin = program.parent_path();
  const std::filesystem::path installed = bin.parent_path() / "lib" / "varnex" / "plugins";
  for (const std::filesystem::path& folder : {bin, installed, bin.parent_path() / "plugins"}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / kModuleName, error)) return folder.string();
  }
  return installed.string();
}

std::string DefaultPluginsDir(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = argv0 != nullptr ? argv0 : "";
  return PluginsDirFor(self);
}

void PrintUsage(std::ostream& out) {
  out << "usage: varnex [--edition reader|editor] [--classic|--ribbon] [--settings DIR] [--plugins DIR]\n"
         "              [--ViewSPDoc URL] [--script FILE] [--ui window|console] [--screenshots DIR]\n"
         "              [--no-input] [--offline] [--help] [--version] [URL | FILE]...\n"
         "URL: an http or https address of a SharePoint document, opened as --ViewSPDoc opens it (one\n"
         "at a time); FILE: a local PDF, a path or a file: address.\n"
         "--ui: windows (the default when a display is available) or the console transcript only.\n"
         "--screenshots: writes a PNG of every window as it appears (windows only).\n"
         "--no-input: no commands from standard input; the run ends when the main window closes\n"
         "(windows only; as a desktop starts it).\n"
         "--offline: SharePoint documents open from the copies kept of them, without asking the\n"
         "server (as when it cannot be reached); those never opened before still try the server.\n"
         "Commands are read from the terminal, from standard input or from the script; \"help\" lists\n"
         "them. Refusals and errors go to standard error. Exit status: 0; 1 when a script run had a\n"
         "refused command or action, an error or an error message box, or the plug-in did not load;\n"
         "2 for bad options; 128 + the signal number after a second Ctrl-C, SIGTERM or SIGHUP.\n";
}

void PrintVersion(std::ostream& out) { out << "varnex " << VARNEX_VERSION << " (Tarnwick plug-in host)\n"; }

}  // namespace varnex
