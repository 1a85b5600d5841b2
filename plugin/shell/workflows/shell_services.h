// What a workflow asks of the shell above it. The command that starts a
// workflow passes these in: this layer sits under the shell and includes
// nothing of it.
#pragma once

#include <functional>
#include <string>

namespace tarnwick {

struct ShellServices {
  // Notes `address` (a file or folder address) as the place the user now
  // works in: its site's newest folder.
  std::function<void(const std::u16string& address)> recordLocation;
  // Opens the SharePoint file at `address` through the shell's one open
  // routine, once whatever dialog chose it has closed.
  std::function<void(const std::u16string& address, bool formsAuth)> openDocument;
};

}  // namespace tarnwick
