/*
 * Runs the site browser from connection to outcome: it prepares the site, lists the start folder,
 * shows the dialog modally and then opens or saves what was chosen. Opening and saving share one
 * flow, with `saver` a second pointer to the same dialog. The result is true if the dialog was not
 * shown.
 */
#include "plugin/ui/online_file_browser.h"

#include <memory>

#include "plugin/docs/soap_call.h"
#include "plugin/shell/current_location.h"
#include "plugin/shell/open_document_url.h"
#include "plugin/ui/save_to_online.h"
#include "plugin/ui/saveto_online_browser_dlg.h"
#include "sdk/host_api.h"

namespace tarnwick {

bool RunOnlineFileBrowser(const std::u16string& address, bool forSave) {
  std::shared_ptr<COnlineFileBrowserDlg> browser;
  CSavetoOnlineBrowserDlg* saver = nullptr;
  if (forSave) {
    auto created = std::make_shared<CSavetoOnlineBrowserDlg>(address, nullptr);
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
  // The file page stays open and no location is recorded until the start folder has been listed.
  if (!prepared || !browser->ListStartFolder()) return true;
  if (host::RibbonBarHandle bar = host::HostApp::GetRibbonBar()) host::HostRibbonBar::CloseFilePage(bar);
  CurrentLocation::Process().Record(address);
  browser->DoModal();
  // What the browser chose runs once it has closed.
  for (const std::u16string& document : browser->pickedDocuments()) {
    OpenDocumentUrl(document, browser->site().formsSignIn());
  }
  if (saver != nullptr && saver->choice()) SaveToOnlineTarget(*saver->choice(), browser->site());
  return false;
}

}  // namespace tarnwick
