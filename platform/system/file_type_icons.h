// The small icon the desktop shows for a kind of file, found by extension
// in the freedesktop shared MIME database and icon themes (the stand-in for
// the shell's file-type icons).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

// The icon file for files named "*" + `extension` (from the name's first
// '.', e.g. ".pdf" or ".tar.gz"), `pixels` wide or scalable: the MIME type
// comes from the "globs2" lists of the data folders ($XDG_DATA_HOME, then
// $XDG_DATA_DIRS, by default /usr/local/share and /usr/share), its icon
// name from the MIME type or the database's generic icon, and the file from
// the "Adwaita" or "hicolor" theme. Nothing for an extension no pattern
// matches or whose icon no theme holds.
std::optional<std::string> FindFileTypeIcon(std::u16string_view extension, int pixels);

}  // namespace platform::system
