// The online file browser as the shell's commands start it.
#pragma once

#include <string>

namespace tarnwick {

// RunOnlineFileBrowser of shell/workflows/ over the process's current
// location (CurrentLocation::Process) and its open routine
// (OpenDocumentUrl). The same results: false when the browser ran, true
// when the site or folder could not be reached and the reason was shown.
bool RunOnlineFileBrowser(const std::u16string& address, bool forSave);

}  // namespace tarnwick
