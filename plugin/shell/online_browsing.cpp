/*
 * Starts the workflow's online file browser with two callbacks: one records a location in
 * CurrentLocation, the other opens a document through OpenDocumentUrl.
 */
#include "plugin/shell/online_browsing.h"

#include "plugin/shell/current_location.h"
#include "plugin/shell/open_document_url.h"
#include "plugin/shell/workflows/online_file_browser.h"

namespace tarnwick {

bool RunOnlineFileBrowser(const std::u16string& address, bool forSave) {
  const ShellServices shell{
      [](const std::u16string& location) { CurrentLocation::Process().Record(location); },
      [](const std::u16string& document, bool formsAuth) { OpenDocumentUrl(document, formsAuth); },
  };
  // The third argument selects the workflow's overload, so this is no recursion.
  return RunOnlineFileBrowser(address, forSave, shell);
}

}  // namespace tarnwick
