// RunOnlineFileBrowser: the online file browser from its start address to
// the documents it opens or the save it leads to.
#pragma once

#include <string>

#include "plugin/shell/workflows/shell_services.h"

namespace tarnwick {

// Connects to the site of `address`, lists that folder and runs the open
// variant, or the save variant when `forSave`. The listed folder is noted
// through `shell.recordLocation` before the browser shows. A document
// picked for opening opens through `shell.openDocument` once the browser
// has closed; a save runs SaveToOnlineTarget then. False when the browser
// ran (it always ends with Cancel); true when the site or folder could not
// be reached, in which case the reason was shown and no browser appeared.
bool RunOnlineFileBrowser(const std::u16string& address, bool forSave, const ShellServices& shell);

}  // namespace tarnwick
