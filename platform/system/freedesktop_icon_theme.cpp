#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "platform/system/ascii_case.h"
#include "platform/system/file_type_icons.h"

namespace platform::system {
namespace {

namespace fs = std::filesystem;

std::string Utf8Of(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An
    // unpaired surrogate is kept and written in the three-byte form below.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The data folders in the order the base-directory rules give them.
std::vector<fs::path> DataFolders() {
  std::vector<fs::path> folders;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && *home != '\0') {
    folders.emplace_back(home);
  } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
    folders.push_back(fs::path(user) / ".local/share");
  }
  std::string dirs = "/usr/local/share:/usr/share";
  if (const char* given = std::getenv("XDG_DATA_DIRS"); given != nullptr && *given != '\0') dirs = given;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // After the last ':' find gives npos, which min cuts to the size; start then passes the size
    // and ends the loop. Empty items, as in "/a::/b", are skipped.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (end > start) folders.emplace_back(dirs.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

struct GlobMatch {
  // Below any real weight, so that a first match of weight 0 is still taken.
  int weight = -1;
  std::size_t length = 0;
  std::string mimeType;
};

// Simple suffix patterns ("*.pdf") only; a file name made of the extension
// alone is all the caller knows.
void MatchGlobs(const fs::path& file, const std::string& name, GlobMatch& best) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::size_t third = line.find(':', second + 1);
    std::string pattern =
        line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    const bool caseSensitive = third != std::string::npos && line.find("cs", third) != std::string::npos;
    if (pattern.size() < 2 || pattern[0] != '*' || pattern.find_first_of("*?[", 1) != std::string::npos)
      continue;
    const std::string suffix = caseSensitive ? pattern.substr(1) : AsciiLowered(pattern.substr(1));
    const std::string subject = caseSensitive ? name : AsciiLowered(name);
    if (subject.size() < suffix.size() ||
        subject.compare(subject.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    int weight = 0;
    const auto [end, failed] = std::from_chars(line.data(), line.data() + first, weight);
    if (failed != std::errc() || end != line.data() + first) continue;  // no weight: not a glob line
    if (weight > best.weight || (weight == best.weight && suffix.size() > best.length)) {
      best = GlobMatch{weight, suffix.size(), line.substr(first + 1, second - first - 1)};
    }
  }
}

std::string GenericIconOf(const std::vector<fs::path>& folders, const std::string& mimeType) {
  for (const fs::path& folder : folders) {
    std::ifstream in(folder / "mime/generic-icons");
    std::string line;
    while (std::getline(in, line)) {
      // The ':' right after the type stops it from matching a longer type that merely starts the
      // same way.
      if (line.size() > mimeType.size() && line.compare(0, mimeType.size(), mimeType) == 0 &&
          line[mimeType.size()] == ':') {
        return line.substr(mimeType.size() + 1);
      }
    }
  }
  // No list names an icon, so the media type supplies one: "text/x-foo" gives "text-x-generic".
  const std::size_t slash = mimeType.find('/');
  return slash == std::string::npos ? std::string() : mimeType.substr(0, slash) + "-x-generic";
}

std::optional<std::string> FindThemeIcon(const std::vector<fs::path>& folders, const std::string& icon,
                                         int pixels) {
  const std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
  // The theme is the outer loop, so an Adwaita icon in the last folder still beats a hicolor icon
  // in the first. Within a folder the PNG of the exact size comes before the SVG.
  for (const char* theme : {"Adwaita", "hicolor"}) {
    for (const fs::path& folder : folders) {
      const fs::path base = folder / "icons" / theme;
      for (const fs::path& candidate :
           {base / size / "mimetypes" / (icon + ".png"), base / "scalable/mimetypes" / (icon + ".svg")}) {
        // With an error code, an unreadable path counts as no file instead of throwing.
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindFileTypeIcon(std::u16string_view extension, int pixels) {
  if (extension.size() < 2 || extension.front() != u'.') return std::nullopt;
  const std::vector<fs::path> folders = DataFolders();
  GlobMatch best;
  const std::string name = "file" + Utf8Of(extension);
  for (const fs::path& folder : folders) MatchGlobs(folder / "mime/globs2", name, best);
  if (best.mimeType.empty()) return std::nullopt;
  // Icon names use '-' where the type has '/', which would otherwise add a folder level:
  // "application/pdf" becomes "application-pdf".
  std::string specific = best.mimeType;
  for (char& c : specific) {
    if (c == '/') c = '-';
  }
  if (auto found = FindThemeIcon(folders, specific, pixels)) return found;
  const std::string generic = GenericIconOf(folders, best.mimeType);
  if (generic.empty()) return std::nullopt;
  return FindThemeIcon(folders, generic, pixels);
}

}  // namespace platform::system
