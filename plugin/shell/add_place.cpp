#include "plugin/shell/add_place.h"

#include <string>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/site_web_services.h"
#include "plugin/shell/current_location.h"
#include "plugin/shell/entered_addresses.h"
#include "plugin/shell/file_page_places.h"
#include "plugin/shell/online_browsing.h"
#include "plugin/shell/site_store.h"
#include "plugin/util/url_parts.h"
#include "sdk/host_api.h"

namespace tarnwick {
namespace {

// Drops U+0020 only; a text of nothing but blanks becomes empty.
std::u16string WithoutLeadingBlanks(const std::u16string& text) {
  const std::size_t first = text.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

}  // namespace

void AddPlace(bool forSave) {
  for (;;) {
    SettingsEnteredAddresses history;
    COpenOnlineAccountDlg dialog(nullptr, history);
    if (dialog.DoModal() != platform::dialogs::kIdOk) return;
    std::u16string typed = WithoutLeadingBlanks(dialog.address);
    StripPdfFileName(typed);
    std::u16string site;
    bool connected = false;
    bool webDav = false;
    {
      BusyCursor busy;
      connected = ConnectSite(typed, site, true, &webDav);
    }
    if (!connected) continue;
    SiteStore& sites = SiteStore::Process();
    const bool added = sites.AddSite(site);
    // The check just made decides, also for a site known before.
    sites.MarkWebDavSite(site, webDav);
    if (!webDav) ForgetWebDavPlace(site);
    if (added) {
      CurrentLocation::Process().Record(site);
      if (host::RibbonBarHandle bar = host::HostApp::GetRibbonBar()) host::HostRibbonBar::CloseFilePage(bar);
    }
    // Also a site known before without pages of its own: one whose file
    // was opened by its address made it known without listing it.
    AddSitePagesToFilePages(site);
    while (!typed.empty() && typed.back() == u':') typed.pop_back();
    RunOnlineFileBrowser(typed, forSave);
    return;
  }
}

}  // namespace tarnwick
