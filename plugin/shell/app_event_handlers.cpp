/*
 * Passes application-wide events on to the sites, the recent files, the command labels and the
 * opening of documents. A file address reaches OpenDocumentUrl in two ways: the command line first
 * makes the file's server a known site, while OpenUrlHandler opens the address directly.
 */
#include "plugin/shell/app_event_handlers.h"

#include "plugin/net/site_web_services.h"
#include "plugin/shell/commands.h"
#include "plugin/shell/current_location.h"
#include "plugin/shell/open_document_url.h"
#include "plugin/shell/recent_file_store.h"
#include "plugin/shell/site_store.h"
#include "plugin/shell/tarnwick_app.h"
#include "plugin/util/url_parts.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

constexpr char16_t kViewSwitch[] = u"ViewSPDoc";

void CloseFilePage() {
  if (host::RibbonBarHandle bar = host::HostApp::GetRibbonBar()) host::HostRibbonBar::CloseFilePage(bar);
}

// A file from a server never used before makes that server a known site,
// without asking the server anything.
void RegisterSiteOf(const std::u16string& address) {
  SiteStore& sites = SiteStore::Process();
  const std::u16string known = sites.SiteFor(address);
  if (!known.empty() && sites.IsKnownSite(known)) return;
  std::u16string site;
  // The file name is cut off first, so the site is worked out from the folder. A failure here only
  // leaves the site unregistered; OnCommandLine still opens the file.
  if (!ConnectSite(WithoutPdfFileName(address), site, false)) return;
  if (!sites.AddSite(site)) return;
  CurrentLocation::Process().Record(site);
  CloseFilePage();
}

}  // namespace

void OnLanguageChanged(void*) {
  CTarnwickApp& app = TheApp();
  if (app.languageHandle != nullptr) {
    host::HostLang::SelectLanguage(app.languageHandle, host::HostLang::GetCurrentLanguage());
  }
  RelabelCommandUI();
}

void OnCommandLine(void*) {
  if (!host::HostApp::HasCommandLineSwitch(kViewSwitch)) return;
  // The switch alone closes the file page; with an empty value nothing is opened afterwards.
  CloseFilePage();
  host::HostWideText value;
  host::HostApp::GetCommandLineValue(kViewSwitch, 0, value.handle());
  const std::u16string address = value.Value();
  if (address.empty()) return;
  RegisterSiteOf(address);
  OpenDocumentUrl(address, false);
}

void OnRecentFilesChanged(void*) { RecentFileStore::Process().OnRecentFilesChanged(); }

int OpenUrlHandler(const char16_t* address) {
  if (address != nullptr) OpenDocumentUrl(address, false);
  return 1;
}

}  // namespace tarnwick
