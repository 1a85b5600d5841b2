// The save that follows the Save As browser: the document shown in the
// host goes to the chosen SharePoint address, with the library's
// properties, and may then be opened from there.
#pragma once

#include "plugin/shell/workflows/shell_services.h"
#include "plugin/ui/saveto_online_browser_dlg.h"

namespace tarnwick {

class CSiteWebServices;

enum class SaveAsResult {
  kUploaded,      // a new or replaced file is on the server
  kSavedInPlace,  // the target is the active document's own address
  kIncomplete,    // the file is on the server without its properties or check-in; said so
  kNotSaved,      // refused, cancelled or failed; the reason was shown
};

// Saves the active document to `choice.targetUrl` through a new document
// session carrying the site client's secure and sign-in flags. An existing
// file (choice.overwrite) checked out by someone else gives 1017; a target
// open in another window 1117. Before the upload the properties dialog is
// shown (a new file gets the columns' defaults); after it the item's
// properties are written and a new file is checked in as a minor version.
// A successful upload is recorded through `shell.recordLocation` and 1118
// offers to open the saved copy through `shell.openDocument`. A temporary
// copy made for the upload is deleted unless it becomes the opened copy.
SaveAsResult SaveToOnlineTarget(const SaveAsChoice& choice, CSiteWebServices& site,
                                const ShellServices& shell);

}  // namespace tarnwick
