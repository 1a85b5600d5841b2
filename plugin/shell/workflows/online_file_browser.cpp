/*
 * Holds the open or save variant behind one base pointer, so that connecting, listing and showing
 * follow a single path. The user's picks are acted on only after the modal dialog returns.
 */
#include "plugin/shell/workflows/online_file_browser.h"

#include <memory>

#include "plugin/docs/soap_call.h"
#include "plugin/shell/workflows/save_to_online.h"
#include "plugin/ui/saveto_online_browser_dlg.h"
#include "sdk/host_api.h"

namespace tarnwick {

bool RunOnlineFileBrowser(const std::u16string& address, bool forSave, const ShellServices& shell) {
  std::shared_ptr<COnlineFileBrowserDlg> browser;
  CSavetoOnlineBrowserDlg* saver = nullptr;
  if (forSave) {
    auto created = std::make_shared<CSavetoOnlineBrowserDlg>(address, nullptr);
    // A borrowed pointer to the object that browser owns; it stays null when opening, which skips
    // the save step at the end.
    saver = created.get();
    browser = std::move(created);
  } else {
    browser = std::make_shared<COnlineFileBrowserDlg>(address, nullptr);
  }
  bool prepared = false;
  {
    BusyCursor busy;
    prepared = browser->PrepareSite();
  }
  // A failed connection skips the listing, and the host's file page stays open.
  if (!prepared || !browser->ListStartFolder()) return true;
  if (host::RibbonBarHandle bar = host::HostApp::GetRibbonBar()) host::HostRibbonBar::CloseFilePage(bar);
  shell.recordLocation(address);
  browser->DoModal();
  // What the browser chose runs once it has closed.
  for (const std::u16string& document : browser->pickedDocuments()) {
    shell.openDocument(document, browser->site().formsSignIn());
  }
  if (saver != nullptr && saver->choice()) SaveToOnlineTarget(*saver->choice(), browser->site(), shell);
  return false;
}

}  // namespace tarnwick
